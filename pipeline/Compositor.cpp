// The frame compositor: one frame from the current video source, with the watermark and the
// captions, into the live display, the current-frame picture and the full-screen view.
#include <cmath>

#include "controls/fcPanel.h"
#include "controls/fcShapeButton.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Picture.h"
#include "framework/Thread.h"
#include "imaging/fcImager.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "pipeline/core/Captions.h"
#include "pipeline/core/CurrentFrame.h"
#include "pipeline/core/PipelineClock.h"
#include "pipeline/core/VideoSources.h"
#include "pipeline/core/WatermarkBlend.h"
#include "shell/FormRozaz.h"

namespace {

// The picture as large as the screen allows with its own proportions, centred; the bars
// beside or above and below it are black, and so is the whole screen for an empty picture.
void ShowOverScreen(TCanvas* Target, int ScreenWidth, int ScreenHeight, TCanvas* Picture, int Width,
                    int Height) {
  Target->Brush()->SetColor(clBlack);
  if (Width <= 0 || Height <= 0) {
    Target->FillRect(TRect{0, 0, ScreenWidth, ScreenHeight});
    return;
  }
  int width = ScreenWidth, height = ScreenHeight;
  if (static_cast<long long>(Width) * ScreenHeight > static_cast<long long>(Height) * ScreenWidth)
    height = static_cast<int>(static_cast<long long>(ScreenWidth) * Height / Width);
  else
    width = static_cast<int>(static_cast<long long>(ScreenHeight) * Width / Height);
  const TRect shown{(ScreenWidth - width) / 2, (ScreenHeight - height) / 2,
                    (ScreenWidth - width) / 2 + width, (ScreenHeight - height) / 2 + height};
  Target->FillRect(TRect{0, 0, ScreenWidth, shown.Top});
  Target->FillRect(TRect{0, shown.Bottom, ScreenWidth, ScreenHeight});
  Target->FillRect(TRect{0, shown.Top, shown.Left, shown.Bottom});
  Target->FillRect(TRect{shown.Right, shown.Top, ScreenWidth, shown.Bottom});
  Target->CopyRect(shown, Picture, TRect{0, 0, Width, Height});
}

}  // namespace

void TFormRozaz::RefreshImageMain(bool Forced) {
  if (!TThread::IsGuiThread())
    throw EInvalidOperation("The main image is composed on the GUI thread only");
  if (!FStarted && !FolderCommandPending()) return;
  if (Options().Checked("Enable motion detection") && FDriverConnected) Forced = true;
  if (FComposing || (FMinimized && !Forced)) {
    Application->ProcessMessages();
    return;
  }
  FComposing = true;
  try {
    ComposeFrame();
  } catch (const std::exception&) {
    WriteErrorLog("Refreshing main image failed");
  }
  Application->ProcessMessages();
  FComposing = false;
}

void TFormRozaz::ComposeFrame() {
  const std::string source = Options().Text("Video Source");
  TBitmap work;
  // The peer has stamped its own frame already: the display copies it straight from the
  // capture bitmap.
  TBitmap* frame = FCaptureBitmap.get();
  if (source != kSourceRelay) {
    float scaleX = 1, scale = 1;
    const TDateTime now = PipelineNow();
    // A folder picture that could not be read leaves the folder's last one shown and served.
    if (!TakeSourceFrame(source, work, scaleX, scale)) return;
    if (FDriverConnected) Application->ProcessMessages();
    const TRect watermark = StampWatermark(work);
    DrawCaptions(work, now, scaleX, scale, watermark);
    frame = &work;
  }
  ShowFrame(*frame, source);
  if (Options().Checked("Enable motion detection") && (FDriverConnected || source == kSourceRelay))
    SampleMotion();
}

bool TFormRozaz::TakeSourceFrame(const std::string& Source, TBitmap& Work, float& ScaleX,
                                 float& Scale) {
  if (Source == kSourceCapture) {
    if (FDriverConnected) {
      Work.Assign(FCaptureBitmap.get());
      return true;
    }
    if (!FLastShotCopying && FNoVideoPicture) Work.Assign(FNoVideoPicture->Bitmap());
    const int w = fcPanel1->Width(), h = fcPanel1->Height();
    if (Work.Width() != w || Work.Height() != h) {
      TBitmap stretched;
      stretched.SetPixelFormat(pf24bit);
      stretched.SetSize(w, h);
      if (!Work.Empty()) stretched.Canvas()->StretchDraw(TRect{0, 0, w, h}, &Work);
      Work.Assign(&stretched);
    }
  } else if (Source == kSourceDesktop) {
    TakeDesktopFrame(Work, ScaleX, Scale);
  } else if (Source == kSourceDirectory) {
    return LoadDirectoryFrame(Work);
  }
  return true;
}

void TFormRozaz::TakeDesktopFrame(TBitmap& Work, float& ScaleX, float& Scale) {
  const int screenW = FScreenDC.Width(), screenH = FScreenDC.Height();
  int x = 0, y = 0, w = screenW, h = screenH;
  if (!Options().Checked("Whole screen")) {
    x = static_cast<int>(Options().Number("Desktop X"));
    y = static_cast<int>(Options().Number("Desktop Y"));
    w = std::min(static_cast<int>(Options().Number("Desktop Width")), screenW);
    h = std::min(static_cast<int>(Options().Number("Desktop Height")), screenH);
  }
  const int panelW = std::max(1, fcPanel1->Width()), panelH = std::max(1, fcPanel1->Height());
  ScaleX = static_cast<float>(w / panelW);
  Scale = std::max(ScaleX, static_cast<float>(h / panelH));
  // Only the part on the screen is copied; a rectangle of no size composes as empty.
  FScreenDC.CopyRect(x, y, w, h, Work);
}

TRect TFormRozaz::StampWatermark(TBitmap& Work) {
  const TWatermarkPlacement& placement = FFrameSettings.Watermark;
  if (!placement.On || !FWatermark || FWatermark->Empty() || FWatermarkLoading || Work.Empty())
    return {};
  TWatermarkImage mark{FWatermark->Width(), FWatermark->Height(), FWatermarkPixels, FWatermarkAlpha,
                       FWatermarkHasAlpha};
  const int spare = Work.Height() - mark.Height;
  const int bottomUpRow = static_cast<int>(static_cast<double>(spare) - placement.FromBottom);
  const TRect box =
      Bounds(static_cast<int>(placement.Left), spare - bottomUpRow, mark.Width, mark.Height);
  BlendWatermark(Work, std::move(mark), box.Left, box.Top, placement.Opacity,
                 [] { Application->ProcessMessages(); });
  return box;
}

bool TFormRozaz::CaptionsShown() {
  const TFrameView& view = FFrameSettings.View;
  return !(view.Gamers && !Options().Checked("Enable Text/Time Captions") && !view.FullScreen);
}

// A caption moved in from an edge keeps off the watermark and off the caption drawn before.
void TFormRozaz::DrawCaptions(TBitmap& Work, TDateTime Now, float ScaleX, float Scale,
                              const TRect& Watermark) {
  const bool shown = CaptionsShown() && !Work.Empty();
  // An empty text means that neither part of the caption is switched on.
  const TCaptionSettings& textCaption = FFrameSettings.TextCaption;
  TRect textBox;
  if (const std::string text = textCaption.Says(Now); shown && !text.empty())
    textBox = DrawCaption(*Work.Canvas(), text, textCaption.Style, ScaleX, Scale, {Watermark});
  if (FDriverConnected) Application->ProcessMessages();
  const TCaptionSettings& timeCaption = FFrameSettings.TimeCaption;
  if (const std::string time = timeCaption.Says(Now); shown && !time.empty())
    DrawCaption(*Work.Canvas(), time, timeCaption.Style, ScaleX, Scale, {Watermark, textBox});
}

void TFormRozaz::ShowFrame(TBitmap& Work, const std::string& Source) {
  if (FLastShotCopying) return;
  // The new picture runs the imager's effect chain once, into its display bitmap.
  ImageMain->SetPicture(&Work);
  if (!FCurrentFrame->Held()) {
    try {
      FCurrentFrame->Publish(*ImageMain->Picture()->Bitmap());
    } catch (const std::exception&) {
      FCurrentFrame->Clear();
      WriteErrorLog("Assign main image failed");
    }
    // The imager's processed picture has the panel's size, or none for an empty frame.
    TfcBitmap* shown = ImageMain->WorkBitmap();
    if (FFrameSettings.View.FullScreen && FFullScreenDC && Source != kSourceDesktop)
      ShowOverScreen(FFullScreenDC, Screen->Width(), Screen->Height(), shown->Canvas(),
                     shown->Width(), shown->Height());
  }
  if (FDriverConnected) Application->ProcessMessages();
}
