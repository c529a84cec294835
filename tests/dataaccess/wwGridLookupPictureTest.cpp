// A data grid's picture cells whose field looks its picture up in another table: a field the
// table wrapper fills from a lookup table, and a lookup field of the dataset layer.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dataaccess/wwTable.h"
#include "framework/Bitmap.h"
#include "framework/Form.h"
#include "framework/Stream.h"
#include "framework/db/DataSource.h"
#include "framework/db/Fields.h"
#include "grid/wwDBGrid.h"
#include "inspector/wwDataRoutines.h"
#include "tests/dataaccess/wwTableFixture.h"
#include "tests/db/PersistentFields.h"

namespace {

// A SQL blob literal of a bitmap file, W x H pixels in Color.
std::string BitmapLiteral(int W, int H, TColor Color) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(W, H);
  bitmap.Canvas()->Brush()->SetColor(Color);
  bitmap.Canvas()->FillRect(Rect(0, 0, W, H));
  TMemoryStream stream;
  bitmap.SaveToStream(&stream);
  static const char digits[] = "0123456789ABCDEF";
  std::string hex = "X'";
  for (uint8_t b : stream.Bytes()) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex + "'";
}

class wwGridLookupPictureTest : public wwTableFixture {
 protected:
  void SetUp() override {
    wwTableFixture::SetUp();
    Exec("CREATE TABLE pictures (ID INTEGER PRIMARY KEY, Pic BLOB)");
    Exec("INSERT INTO pictures VALUES (1, " + BitmapLiteral(10, 5, clRed) + "), (2, " +
         BitmapLiteral(10, 5, clBlue) + ")");
    Exec("CREATE TABLE items (ID INTEGER PRIMARY KEY, PicNo INTEGER)");
    Exec("INSERT INTO items VALUES (1, 2), (2, 1), (3, 9)");
    Items = new RovUrevu(Form);
    Items->SetDatabaseName("TESTDB");
    Items->SetTableName("items");
    for (const char* name : {"ID", "PicNo"}) AddField(name, ftInteger, fkData);
    Source->SetDataSet(Items);
    Form->SetBounds(40, 30, 500, 300);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 400, 200);
    Grid->SetColor(clWhite);
    Grid->HandleNeeded();
  }
  void TearDown() override {
    delete Form;
    wwTableFixture::TearDown();
  }
  TField* AddField(const std::string& Name, TFieldType Type, TFieldKind Kind) {
    return AddPersistentField(Items, Name, Type, Kind);
  }
  // Shows the items with the picture column Field and answers the colour in the middle of the
  // picture each row shows (white: none).
  std::vector<TColor> Shown(const std::string& Field) {
    // The table's own ControlType list is the one that counts.
    GetControlTypeProp(Items)->Add(Field + ";Bitmap;Original Size;Source Copy");
    Items->Open();
    Grid->SetDataSource(Source);
    const int column = Items->FieldByName(Field)->Index() + 1;
    Grid->Repaint();
    std::vector<TColor> colors;
    for (int row = 1; row <= 3; ++row) {
      const TRect cell = Grid->CellRect(column, row);
      colors.push_back(Grid->Surface()->Canvas()->Pixels(cell.Left + 5, cell.Top + 3));
    }
    return colors;
  }

  TForm* Form = new TForm(nullptr);
  RovUrevu* Items = nullptr;
  TDataSource* Source = new TDataSource(Form);
  TwwDBGrid* Grid = new TwwDBGrid(Form);
};

TEST_F(wwGridLookupPictureTest, AFieldFilledFromALookupTableShowsThatTablesPicture) {
  AddField("Photo", ftBlob, fkCalculated);
  Items->SetLookupFields(Lines({"Photo;TESTDB;pictures;Pic;"}).get());
  Items->SetLookupLinks(Lines({"PicNo;ID"}).get());
  EXPECT_EQ(Shown("Photo"), (std::vector<TColor>{clBlue, clRed, clWhite}));
}

TEST_F(wwGridLookupPictureTest, ALookupFieldShowsThePictureOfTheRecordItFinds) {
  auto* pictures = new RovUrevu(Form);
  pictures->SetDatabaseName("TESTDB");
  pictures->SetTableName("pictures");
  pictures->Open();
  TField* photo = AddField("Photo", ftBlob, fkLookup);
  photo->KeyFields = "PicNo";
  photo->LookupDataSet = pictures;
  photo->LookupKeyFields = "ID";
  photo->LookupResultField = "Pic";
  EXPECT_EQ(Shown("Photo"), (std::vector<TColor>{clBlue, clRed, clWhite}));
}

}  // namespace
