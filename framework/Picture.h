#pragma once
// A holder of one graphic of any class. It owns a copy of what it is given, creates a bitmap
// on demand, loads files by their extension and reports every change of its graphic once
// through OnChange.

#include <functional>
#include <memory>
#include <string>

#include "framework/Bitmap.h"
#include "framework/Graphic.h"

class TPicture : public TPersistent {
  FW_CLASS(TPicture, TPersistent)
 public:
  TPicture();
  ~TPicture() override;

  // Takes a copy of another picture's graphic, of a graphic, or nothing (nullptr).
  void Assign(TPersistent* Source) override;

  TGraphic* Graphic() const { return FGraphic.get(); }
  // Holds a new graphic of Value's class assigned from Value; nullptr empties the picture.
  void SetGraphic(TGraphic* Value);
  // The graphic as a bitmap; a picture holding no bitmap gets a new empty one.
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* Value) { SetGraphic(Value); }

  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // Loads a file into a new graphic of the class registered for its extension; on any
  // failure the picture keeps its graphic and the error is raised.
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);

  // Makes files with Extension (without the dot, any case) load as graphics from Create.
  static void RegisterFileFormat(const std::string& Extension, std::function<TGraphic*()> Create);

  std::function<void(TObject* Sender)> OnChange;

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  void Hold(std::unique_ptr<TGraphic> Graphic);
  void Changed(TObject* Sender);

  std::unique_ptr<TGraphic> FGraphic;
};
