#pragma once
// The main window started on a program folder of the test's own, showing the Image page with
// a picture of one colour in the album imager; message boxes and dialogs are answered by the
// test and kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "controls/fcButtonGroup.h"
#include "controls/fcShapeButton.h"
#include "framework/ActnList.h"
#include "framework/Bitmap.h"
#include "framework/Dialogs.h"
#include "framework/Picture.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "imaging/fcImager.h"
#include "shell/DataModule1.h"
#include "tests/shell/StartedWindowFixture.h"

class ImagePageTest : public StartedWindowTest {
 protected:
  void SetUp() override {
    StartedWindowTest::SetUp();
    SetDialogAnswerer([this](const TDialogRequest& Request) {
      Asked.push_back(Request);
      if (Request.Kind == dkFileDialog && Request.Value) *Request.Value = ChosenFile;
      return Answer;
    });
  }
  void TearDown() override {
    SetDialogAnswerer({});
    StartedWindowTest::TearDown();
  }

  // Started with the Image title button down.
  void StartOnImagePage(const std::string& Lines = "") {
    Start(Lines);
    FormRozaz->fcButtonGroupTitlefcShapeBtnImage->SetDown(true);
  }

  // A picture of one colour, shown by the album imager at its own size as the entry File.
  void ShowPicture(const std::string& File, int Width, int Height, TColor Colour) {
    TBitmap picture;
    picture.SetPixelFormat(pf24bit);
    picture.SetSize(Width, Height);
    picture.Canvas()->Brush()->SetColor(Colour);
    picture.Canvas()->FillRect(TRect{0, 0, Width, Height});
    TfcImager* imager = FormRozaz->fcImagerAlbumImage;
    imager->SetBounds(0, 0, Width, Height);
    imager->SetPicture(&picture);
    FormRozaz->FAlbumFile = File;
  }

  static TAction* Action(const char* Name) {
    return dynamic_cast<TAction*>(DataModule1->FindComponent(Name));
  }
  static TwwInspectorItem* AlbumOption(const char* Key) {
    return FormRozaz->InspectorImageEffects->FindItemByTagString(Key);
  }
  std::string ErrorHistory() const { return ReadFile(Folder / "vz.log"); }
  // A pixel of the processed picture the Image page shows.
  static TColor ShownPixel(int X, int Y) {
    TBitmap shown;
    FormRozaz->fcImagerAlbumImage->WorkBitmap()->SaveToBitmap(&shown);
    return shown.Canvas()->Pixels(X, Y);
  }

  std::vector<TDialogRequest> Asked;
  int Answer = IDOK;
  std::string ChosenFile;
};
