/*
 * Changes of the held graphic end in Hold, which takes ownership, hooks the graphic's change
 * callback and reports once. SetGraphic reaches it with a finished copy, LoadFromFile with a
 * graphic built by the factory registered for the extension, and Bitmap with an empty bitmap. The
 * factory table is shared by all pictures.
 */
#include "framework/Picture.h"

#include <algorithm>
#include <map>

#include "framework/Exceptions.h"

namespace {

using TGraphicFactory = std::function<TGraphic*()>;

std::string Lower(std::string Text) {
  std::transform(Text.begin(), Text.end(), Text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return Text;
}

// Built on the first call, so formats can be registered at any time. Keys are lower case.
std::map<std::string, TGraphicFactory>& FileFormats() {
  static std::map<std::string, TGraphicFactory> formats{
      {"bmp", [] { return static_cast<TGraphic*>(new TBitmap); }}};
  return formats;
}

std::string ExtensionOf(const std::string& FileName) {
  const size_t dot = FileName.find_last_of('.');
  const size_t slash = FileName.find_last_of('/');
  // A dot before the last slash belongs to a directory: "a.b/c" has no extension, "a.b/c.BMP"
  // gives "BMP".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return FileName.substr(dot + 1);
}

}  // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Assign(TPersistent* Source) {
  if (!Source) {
    SetGraphic(nullptr);
  } else if (auto* picture = dynamic_cast<TPicture*>(Source)) {
    SetGraphic(picture->Graphic());
  } else if (auto* graphic = dynamic_cast<TGraphic*>(Source)) {
    SetGraphic(graphic);
  } else {
    TPersistent::Assign(Source);
  }
}

void TPicture::AssignTo(TPersistent* Dest) {
  if (FGraphic && dynamic_cast<TGraphic*>(Dest)) {
    Dest->Assign(FGraphic.get());
    return;
  }
  TPersistent::AssignTo(Dest);
}

void TPicture::SetGraphic(TGraphic* Value) {
  if (!Value) {
    Hold(nullptr);
    return;
  }
  // The copy is complete before Hold drops the old graphic, so Value may be the graphic already
  // held.
  std::unique_ptr<TGraphic> copy(Value->NewInstance());
  copy->Assign(Value);
  Hold(std::move(copy));
}

TBitmap* TPicture::Bitmap() {
  // A graphic of another class is discarded here, and the change is reported.
  if (!dynamic_cast<TBitmap*>(FGraphic.get())) Hold(std::make_unique<TBitmap>());
  return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::LoadFromFile(const std::string& FileName) {
  const std::string extension = Lower(ExtensionOf(FileName));
  auto it = FileFormats().find(extension);
  if (it == FileFormats().end())
    throw EInvalidGraphic("Unknown picture file extension (." + extension + ")");
  std::unique_ptr<TGraphic> graphic(it->second());
  graphic->LoadFromFile(FileName);
  Hold(std::move(graphic));
}

void TPicture::SaveToFile(const std::string& FileName) {
  if (FGraphic) FGraphic->SaveToFile(FileName);
}

void TPicture::RegisterFileFormat(const std::string& Extension, std::function<TGraphic*()> Create) {
  FileFormats()[Lower(Extension)] = std::move(Create);
}

void TPicture::Hold(std::unique_ptr<TGraphic> Graphic) {
  FGraphic = std::move(Graphic);
  // Hooked only after the content is in place, so filling the graphic does not report through this
  // picture.
  if (FGraphic) FGraphic->OnChange = [this](TObject* Sender) { Changed(Sender); };
  Changed(this);
}

void TPicture::Changed(TObject* Sender) {
  if (OnChange) OnChange(this);
}
