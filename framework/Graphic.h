#pragma once
// The abstract picture: something with a size that can draw itself onto a canvas and be
// read from and written to a stream. Bitmaps, the effects bitmap and file-format pictures
// derive from it, so each can sit in a TPicture and be drawn by TCanvas::Draw.

#include <functional>
#include <string>

#include "framework/Persistent.h"
#include "framework/Types.h"

class TCanvas;
class TStream;

class TGraphic : public TPersistent {
  FW_CLASS(TGraphic, TPersistent)
 public:
  // A new, empty graphic of this graphic's class.
  virtual TGraphic* NewInstance() const = 0;

  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int Value) = 0;
  virtual void SetHeight(int Value) = 0;
  virtual bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);

  // Modified is set by every change; setting it true reports a change.
  bool Modified() const { return FModified; }
  void SetModified(bool Value);

  // Draws the picture into Rect of ACanvas, stretched when Rect differs from its size.
  virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;

  virtual void LoadFromStream(TStream* Stream) = 0;
  virtual void SaveToStream(TStream* Stream) = 0;
  virtual void LoadFromFile(const std::string& FileName);
  virtual void SaveToFile(const std::string& FileName);

  // Marks the graphic modified and fires OnChange.
  virtual void Changed(TObject* Sender);

  std::function<void(TObject* Sender)> OnChange;

 private:
  bool FTransparent = false;
  bool FModified = false;
};
