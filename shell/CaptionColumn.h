#pragma once
// The width a user gave an option inspector's caption column, kept apart from the width the
// column shows: an inspector in a panel parked 1 pixel wide can show only the least column,
// which is no width anyone set, and takes the set width back once it is wide enough again.

class TwwDataInspector;

class TCaptionColumn {
 public:
  TCaptionColumn() = default;
  TCaptionColumn(const TCaptionColumn&) = delete;
  TCaptionColumn& operator=(const TCaptionColumn&) = delete;

  // Follows Inspector from now on, its present column taken as the set width.
  void Attach(TwwDataInspector* Inspector);
  // Shows Value as far as the inspector's width allows now; the rest follows when it widens.
  void SetWidth(int Value);
  // The width last set, or the one the user dragged the column to since.
  int Width();

 private:
  // A column the user dragged holds the width the user wants.
  void TakeDraggedWidth();
  // The inspector changed its size: a column held narrower than set gets what fits of it.
  void Refit();

  TwwDataInspector* FInspector = nullptr;
  int FWidth = 0;
  int FShown = 0;
};
