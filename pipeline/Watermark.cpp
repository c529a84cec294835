// The watermark picture: loaded from "Picture file" into the pixel and alpha buffers the
// compositor blends, narrowed to a width that is a multiple of 4; the rule that hides the
// transparency percentage for a picture with an alpha channel of its own; the file editor.

#include <filesystem>
#include <memory>
#include <vector>

#include "framework/Bitmap.h"
#include "framework/FileDialogs.h"
#include "framework/SysUtils.h"
#include "inspector/wwDBComboDlg.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "pipeline/core/VideoSources.h"
#include "platform/JPEGImage.h"
#include "platform/PictureFile.h"
#include "shell/CurrentFolderKeeper.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

constexpr const char* kPictureFileKey = "Picture file";

using TBytes = std::vector<uint8_t>;

bool ReadByPictureFile(const std::string& Extension) {
  return Extension == ".PNG" || Extension == ".GIF" || Extension == ".TIF" || Extension == ".ICO";
}

// The framework's stretch of Picture to Width columns: the narrowing keeps whole columns.
void Narrow(TBitmap& Picture, int Width, TBitmap& Narrowed) {
  Narrowed.SetPixelFormat(pf24bit);
  Narrowed.SetSize(Width, Picture.Height());
  if (Width > 0 && Picture.Height() > 0)
    Narrowed.Canvas()->StretchDraw(TRect{0, 0, Width, Picture.Height()}, &Picture);
}

// The pixels as bottom-up rows of exactly Width x 3 bytes (Width is a multiple of 4).
TBytes BottomUpPixels(TBitmap& Picture) {
  const int w = Picture.Width(), h = Picture.Height();
  TBytes pixels(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = Picture.ScanLine(y);
    std::copy(row, row + 3 * w, pixels.begin() + static_cast<ptrdiff_t>(h - 1 - y) * w * 3);
  }
  return pixels;
}

// The alpha plane (top row first, OriginalWidth a row) narrowed with the same column mapping
// as the colours: it goes through the same stretch as a grey picture.
TBytes NarrowedAlpha(const TBytes& Alpha, int OriginalWidth, int Width, int Height) {
  TBitmap grey;
  grey.SetPixelFormat(pf24bit);
  grey.SetSize(OriginalWidth, Height);
  for (int y = 0; y < Height; ++y) {
    uint8_t* row = grey.ScanLine(y);
    for (int x = 0; x < OriginalWidth; ++x)
      row[3 * x] = row[3 * x + 1] = row[3 * x + 2] =
          Alpha[static_cast<size_t>(y) * OriginalWidth + x];
  }
  TBitmap narrow;
  Narrow(grey, Width, narrow);
  TBytes alpha(static_cast<size_t>(Width) * Height);
  for (int y = 0; y < Height; ++y) {
    const uint8_t* row = narrow.ScanLine(y);
    for (int x = 0; x < Width; ++x)
      alpha[static_cast<size_t>(Height - 1 - y) * Width + x] = row[3 * x];
  }
  return alpha;
}

}  // namespace

void TFormRozaz::LoadWatermark() {
  const std::string file = Trim(Options().Text(kPictureFileKey));
  if (file.empty()) return;
  FWatermarkLoading = true;
  FWatermarkHasAlpha = false;
  FWatermarkPixels.reset();
  FWatermarkAlpha.reset();
  const std::string extension = UpperCase(ExtractFileExt(file));
  if (ReadByPictureFile(extension) && !TPictureFile::Available()) {
    OfferPictureReaders();
    return;
  }
  try {
    if (FileExists(file)) {
      TBytes alpha;
      if (extension == ".JPG") {
        TJPEGImage jpeg;
        jpeg.SetMaxPixels(kMaxVideoPixels);
        jpeg.LoadFromFile(file);
        FWatermark->Assign(&jpeg);
      } else if (ReadByPictureFile(extension)) {
        TPictureFile picture;
        picture.LoadFromFile(file, kMaxVideoPixels);
        FWatermark->Assign(&picture.Bitmap());
        // Only a PNG brings its own transparency; the other formats are drawn over black.
        if (extension == ".PNG" && picture.HasAlpha()) alpha = picture.Alpha();
      } else {
        FWatermark->LoadFromFile(file);
      }
      const int width = FWatermark->Width(), height = FWatermark->Height();
      const int narrowWidth = width / 4 * 4;
      TBitmap narrow;
      Narrow(*FWatermark, narrowWidth, narrow);
      FWatermark->Assign(&narrow);
      FWatermarkPixels = std::make_shared<const TBytes>(BottomUpPixels(*FWatermark));
      if (!alpha.empty()) {
        FWatermarkAlpha =
            std::make_shared<const TBytes>(NarrowedAlpha(alpha, width, narrowWidth, height));
        FWatermarkHasAlpha = true;
      }
      FWatermarkLoading = false;
    }
  } catch (const std::exception&) {
    WriteErrorLog("Load watermark file failed");
    FWatermark->Assign(nullptr);
    FWatermarkPixels.reset();
    FWatermarkAlpha.reset();
    FWatermarkHasAlpha = false;
    FWatermarkLoading = false;
  }
  InspectorOptionsItems4Items2ItemChanged(nullptr, nullptr, "0");
}

// A picture with an alpha channel of its own ignores the percentage, so the row goes.
void TFormRozaz::InspectorOptionsItems4Items2ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                         std::string) {
  SetOptionVisible("Picture transperarency",
                   Options().Checked("Enable picture transparency") && !FWatermarkHasAlpha);
}

// The file is chosen with the button only.
void TFormRozaz::wwDBComboDlgPictureStampKeyPress(TObject*, char& Key) { Key = 0; }

void TFormRozaz::wwDBComboDlgPictureStampCustomDlg(TObject* Sender) {
  auto* editor = dynamic_cast<TwwDBComboDlg*>(Sender);
  TCurrentFolderKeeper keeper;
  TOpenDialog* dialog = DataModule1->OpenPictureDialogPictureStamp;
  // The dialog opens where the current picture lies; a bare name lies in the program folder.
  const std::string current = editor ? editor->Text() : std::string();
  const std::string folder = ExtractFilePath(current);
  const bool inItsFolder = !folder.empty() && DirectoryExists(folder);
  dialog->SetInitialDir(inItsFolder ? folder : FSettingsFolder);
  dialog->SetFileName(inItsFolder ? ExtractFileName(current) : current);
  if (dialog->Execute() && FileExists(dialog->FileName())) {
    const std::string chosen = std::filesystem::absolute(dialog->FileName()).string();
    if (editor) editor->SetText(chosen);
    if (TwwInspectorItem* item = InspectorOptions->FindItemByTagString(kPictureFileKey))
      item->SetEditText(chosen);
    LoadWatermark();
  }
  InspectorOptions->Refresh();
}
