// The frame compositor: one frame from the current video source, with the watermark and the
// captions, into the live display, the current-frame picture and the full-screen view.
#include <cmath>

#include "controls/fcPanel.h"
#include "controls/fcShapeButton.h"
#include "framework/ActnList.h"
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
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "shell/OptionColor.h"

namespace {

bool ActionChecked(TAction* Action) { return Action && Action->Checked(); }

// The picture as large as the screen allows with its own proportions, centred; the bars
// beside or above and below it are black.
void ShowOverScreen(TCanvas* Target, int ScreenWidth, int ScreenHeight, TCanvas* Picture, int Width,
                    int Height) {
  if (Width <= 0 || Height <= 0) return;
  int width = ScreenWidth, height = ScreenHeight;
  if (static_cast<long long>(Width) * ScreenHeight > static_cast<long long>(Height) * ScreenWidth)
    height = static_cast<int>(static_cast<long long>(ScreenWidth) * Height / Width);
  else
    width = static_cast<int>(static_cast<long long>(ScreenHeight) * Width / Height);
  const TRect shown{(ScreenWidth - width) / 2, (ScreenHeight - height) / 2,
                    (ScreenWidth - width) / 2 + width, (ScreenHeight - height) / 2 + height};
  Target->Brush()->SetColor(clBlack);
  Target->FillRect(TRect{0, 0, ScreenWidth, shown.Top});
  Target->FillRect(TRect{0, shown.Bottom, ScreenWidth, ScreenHeight});
  Target->FillRect(TRect{0, shown.Top, shown.Left, shown.Bottom});
  Target->FillRect(TRect{shown.Right, shown.Top, ScreenWidth, shown.Bottom});
  Target->CopyRect(shown, Picture, TRect{0, 0, Width, Height});
}

}  // namespace

std::string TFormRozaz::OptionString(const std::string& Key) {
  TwwInspectorItem* item = InspectorOptions->FindItemByTagString(Key);
  return item ? item->EditText() : std::string();
}

double TFormRozaz::OptionFloat(const std::string& Key) {
  double value = 0;
  return TryStrToFloat(Trim(OptionString(Key)), value) ? value : 0;
}

void TFormRozaz::RefreshImageMain(bool Forced) {
  if (!TThread::IsGuiThread())
    throw EInvalidOperation("The main image is composed on the GUI thread only");
  if (!FStarted && DataModule1->FDirectoryCommand == 0) return;
  if (OptionChecked("Enable motion detection") && FDriverConnected) Forced = true;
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
  const std::string source = OptionString("Video Source");
  TBitmap work;
  if (source == kSourceRelay) {
    // The peer has stamped its own frame already.
    work.Assign(FCaptureBitmap.get());
  } else {
    float scaleX = 1, scale = 1;
    const TDateTime now = PipelineNow();
    TakeSourceFrame(source, work, scaleX, scale);
    if (FDriverConnected) Application->ProcessMessages();
    StampWatermark(work);
    DrawCaptions(work, now, scaleX, scale);
  }
  ShowFrame(work, source);
  if (OptionChecked("Enable motion detection") && (FDriverConnected || source == kSourceRelay))
    SampleMotion();
}

void TFormRozaz::TakeSourceFrame(const std::string& Source, TBitmap& Work, float& ScaleX,
                                 float& Scale) {
  if (Source == kSourceCapture) {
    if (FDriverConnected) {
      Work.Assign(FCaptureBitmap.get());
      return;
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
    LoadDirectoryFrame(Work);
  }
}

void TFormRozaz::TakeDesktopFrame(TBitmap& Work, float& ScaleX, float& Scale) {
  const int screenW = FScreenDC.Width(), screenH = FScreenDC.Height();
  int x = 0, y = 0, w = screenW, h = screenH;
  if (!OptionChecked("Whole screen")) {
    x = static_cast<int>(OptionFloat("Desktop X"));
    y = static_cast<int>(OptionFloat("Desktop Y"));
    w = std::min(static_cast<int>(OptionFloat("Desktop Width")), screenW);
    h = std::min(static_cast<int>(OptionFloat("Desktop Height")), screenH);
  }
  const int panelW = std::max(1, fcPanel1->Width()), panelH = std::max(1, fcPanel1->Height());
  ScaleX = static_cast<float>(w / panelW);
  Scale = std::max(ScaleX, static_cast<float>(h / panelH));
  // Only the part on the screen is copied; a rectangle of no size composes as empty.
  FScreenDC.CopyRect(x, y, w, h, Work);
}

void TFormRozaz::StampWatermark(TBitmap& Work) {
  if (!OptionChecked("Enable picture stamp") || !FWatermark || FWatermark->Empty() ||
      FWatermarkLoading || Work.Empty())
    return;
  TWatermarkImage mark{FWatermark->Width(), FWatermark->Height(), FWatermarkPixels, FWatermarkAlpha,
                       FWatermarkHasAlpha};
  const int spare = Work.Height() - mark.Height;
  const int bottomUpRow =
      static_cast<int>(static_cast<double>(spare) - OptionFloat("Picture vertical placement"));
  const int left = static_cast<int>(OptionFloat("Picture horisontal placement"));
  const float opacity = OptionChecked("Enable picture transparency")
                            ? static_cast<float>(OptionFloat("Picture transperarency")) * 0.01f
                            : 1.0f;
  BlendWatermark(Work, std::move(mark), left, spare - bottomUpRow, opacity,
                 [] { Application->ProcessMessages(); });
}

TCaptionStyle TFormRozaz::CaptionStyle(const std::string& Name) {
  TCaptionStyle style;
  style.FontName = OptionString("Font " + Name + " Stamp");
  style.FontSize = static_cast<float>(OptionFloat(Name + " Font Size"));
  style.Charset = CharsetOfName(OptionString("Charset"));
  style.Color = CaptionColor("Color " + Name + " Stamp");
  style.ShadowColor = CaptionColor("Shadow Color " + Name + " Stamp");
  style.X = static_cast<float>(OptionFloat(Name + " horisontal placement"));
  style.Y = static_cast<float>(OptionFloat(Name + " vertical placement"));
  return style;
}

TColor TFormRozaz::CaptionColor(const std::string& Key) {
  const std::string text = OptionString(Key);
  TColor color = clNone;
  if (OptionTextToColor(text, color)) {
    FReportedColorTexts.erase(Key);
    return color;
  }
  const std::string& design = DesignValueOf(OptionsCatalogue(), Key);
  OptionTextToColor(design, color);
  if (auto [reported, first] = FReportedColorTexts.try_emplace(Key, text);
      first || reported->second != text) {
    reported->second = text;
    WriteErrorLog("Option \"" + Key + "\": \"" + text + "\" is not a colour; the design value \"" +
                  design + "\" is used");
  }
  return color;
}

bool TFormRozaz::CaptionsShown() {
  return !(ActionChecked(DataModule1->ActionGamers) &&
           !OptionChecked("Enable Text/Time Captions") &&
           !ActionChecked(DataModule1->ActionFullScreen));
}

std::string TFormRozaz::TextCaptionText(TDateTime Now) {
  return JoinCaptionParts(
      OptionChecked("Enable text/text stamp"), Trim(OptionString("Text/Text")),
      OptionChecked("Enable text/time stamp"),
      CaptionDateTime(OptionString("Text Format"), Now, OptionFloat("GMTText")));
}

std::string TFormRozaz::TimeCaptionText(TDateTime Now) {
  return JoinCaptionParts(OptionChecked("Enable time/time stamp"),
                          CaptionDateTime(OptionString("Time Format"), Now, OptionFloat("GMTTime")),
                          OptionChecked("Enable time/text stamp"), Trim(OptionString("Text/Time")));
}

void TFormRozaz::DrawCaptions(TBitmap& Work, TDateTime Now, float ScaleX, float Scale) {
  const bool shown = CaptionsShown() && !Work.Empty();
  // An empty text means that neither part of the caption is switched on.
  if (const std::string text = TextCaptionText(Now); shown && !text.empty())
    DrawCaption(*Work.Canvas(), text, CaptionStyle("Text"), ScaleX, Scale);
  if (FDriverConnected) Application->ProcessMessages();
  if (const std::string time = TimeCaptionText(Now); shown && !time.empty())
    DrawCaption(*Work.Canvas(), time, CaptionStyle("Time"), ScaleX, Scale);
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
    if (ActionChecked(DataModule1->ActionFullScreen) && FFullScreenDC && Source != kSourceDesktop)
      ShowOverScreen(FFullScreenDC, Screen->Width(), Screen->Height(),
                     ImageMain->WorkBitmap()->Canvas(), fcPanel1->Width(), fcPanel1->Height());
  }
  if (FDriverConnected) Application->ProcessMessages();
}
