/*
 * Holds a button's look settings, its up or down state and the window region that goes with it.
 * SetDown goes through SetDownState, which refreshes the region, tells the change links, has the
 * parent broadcast to the group and applies bold; SelChange then copies FDown to FSelected and
 * reports the result. The other buttons of the group get the broadcast in CMButtonPressed and
 * raise themselves. A new size or shade style empties the cached region data before ApplyRegion
 * runs again.
 */
#include "controls/fcButton.h"

#include <algorithm>

#include "controls/fcCommon.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"

// ---- offsets and shade colours ----

void TfcOffsets::Store(int& Field, int Value) {
  if (Field == Value) return;
  Field = Value;
  if (FOwner) FOwner->Invalidate();
}

void TfcOffsets::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TfcOffsets*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  SetGlyphX(source->GlyphX());
  SetGlyphY(source->GlyphY());
  SetTextX(source->TextX());
  SetTextY(source->TextY());
  FTextDownX = source->TextDownX();
  FTextDownY = source->TextDownY();
}

void TfcShadeColors::Store(TColor& Field, TColor Value) {
  if (Field == Value) return;
  Field = Value;
  if (FOwner) FOwner->Invalidate();
}

void TfcShadeColors::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TfcShadeColors*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  SetBtnHighlight(source->BtnHighlight());
  SetBtn3DLight(source->Btn3DLight());
  SetBtnShadow(source->BtnShadow());
  SetBtnBlack(source->BtnBlack());
  SetBtnFocus(source->BtnFocus());
  SetShadow(source->Shadow());
}

// ---- construction ----

TfcCustomBitBtn::TfcCustomBitBtn(TComponent* AOwner)
    : TCustomControl(AOwner),
      FGlyph(std::make_unique<TBitmap>()),
      FShadeColors(std::make_unique<TfcShadeColors>(this)) {
  ControlStyle = {csSetCaption, csOpaque, csReflector};
  SetParentColor(false);
  SetColor(clBtnFace);
  SetBounds(Left(), Top(), 75, 25);
  SetTabStop(true);
  // A virtual call made in a constructor reaches this class's version, so a descendant that
  // overrides CreateOffsets still has to replace FOffsets itself.
  FOffsets = CreateOffsets();
  FTextOptions = std::make_unique<TfcCaptionText>(
      MakeTextCallbacks([this] { return GetCaptionEnabled(); }, [this] { AdjustBounds(); },
                        [this] { Invalidate(); }),
      Font(), Canvas());
  FTextOptions->SetAlignment(taCenter);
  FTextOptions->SetVAlignment(vaVCenter);
  FGlyph->OnChange = [this](TObject* Sender) { GlyphChanged(Sender); };
}

TfcCustomBitBtn::~TfcCustomBitBtn() {
  Destroying();
  // Unhooked first, so no late glyph change can call GlyphChanged on a button that is being torn
  // down.
  FGlyph->OnChange = nullptr;
  DestroyRegion();
}

std::unique_ptr<TfcOffsets> TfcCustomBitBtn::CreateOffsets() {
  return std::make_unique<TfcOffsets>(this);
}

// ---- properties ----

void TfcCustomBitBtn::SetAllowAllUp(bool Value) {
  if (Value == FAllowAllUp) return;
  FAllowAllUp = Value;
  UpdateExclusive();
}

void TfcCustomBitBtn::SetDefault(bool Value) {
  FDefault = Value;
  TCustomForm* form = GetParentForm(this);
  // With no window or form only the flag is stored, and CreateWnd copies it to FActive later.
  if (!HandleAllocated() || !form) return;
  Perform(CM_FOCUSCHANGED, 0, PointerParam(form->ActiveControl()));
}

void TfcCustomBitBtn::SetDown(bool Value) {
  const bool effective = FGroupIndex != 0 || ComponentState().Contains(csLoading) ? Value : false;
  if (effective == FDown) return;
  // The broadcast in here makes the other buttons raise themselves and report first, so this
  // button's own SelChange comes last.
  SetDownState(effective, true, true);
  SelChange();
}

void TfcCustomBitBtn::SetGlyph(TBitmap* Value) {
  FGlyph->Assign(Value);
  Invalidate();
}

void TfcCustomBitBtn::SetGroupIndex(int Value) {
  if (Value == FGroupIndex) return;
  FGroupIndex = Value;
  UpdateExclusive();
}

// The setters of Default, Cancel and ModalResult leave FKind alone, so a mismatch is found only
// here. A bkOK button given Cancel = true turns into bkCustom at the next call, and stays so even
// if Cancel is cleared afterwards.
TBitBtnKind TfcCustomBitBtn::Kind() {
  if (FKind == bkCustom) return FKind;
  const bool isDefault = FKind == bkOK || FKind == bkYes;
  const bool isCancel = FKind == bkCancel || FKind == bkNo;
  if (FDefault != isDefault || FCancel != isCancel || FModalResult != BitBtnKindModalResult(FKind))
    FKind = bkCustom;
  return FKind;
}

void TfcCustomBitBtn::SetKind(TBitBtnKind Value) {
  if (Value == FKind) return;
  if (Value != bkCustom) {
    SetDefault(Value == bkOK || Value == bkYes);
    FCancel = Value == bkCancel || Value == bkNo;
    // While loading, a caption that was already read from the form wins over the stock one.
    if (!ComponentState().Contains(csLoading) || Caption().empty())
      SetCaption(BitBtnKindCaption(Value));
    FModalResult = BitBtnKindModalResult(Value);
    LoadBitBtnKindGlyph(Value, FGlyph.get());
    SetNumGlyphs(2);
  }
  // Stored last: a Kind() call halfway through would otherwise compare the new kind with half-set
  // fields and drop it to bkCustom.
  FKind = Value;
  Invalidate();
}

void TfcCustomBitBtn::SetLayout(TButtonLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  Invalidate();
}

void TfcCustomBitBtn::SetMargin(int Value) {
  if (Value < -1 || Value == FMargin) return;
  FMargin = Value;
  Invalidate();
}

void TfcCustomBitBtn::SetNumGlyphs(int Value) {
  // Clamped before the comparison, so 0 counts as 1 and 9 as 4.
  Value = std::clamp(Value, 1, 4);
  if (Value == FNumGlyphs) return;
  FNumGlyphs = Value;
  Invalidate();
}

void TfcCustomBitBtn::SetOptions(TfcButtonOptions Value) {
  if (Value == FOptions) return;
  const bool boldChanged = Value.Contains(boAutoBold) != FOptions.Contains(boAutoBold);
  FOptions = Value;
  if (!FOptions.Contains(boFocusable)) SetTabStop(false);
  // The state passed is the current one, so SetDownState skips its change branch and only runs
  // ApplyBold.
  if (boldChanged) SetDownState(FDown, true, false);
}

void TfcCustomBitBtn::SetShadeStyle(TfcShadeStyle Value) {
  if (Value == FShadeStyle) return;
  FShadeStyle = Value;
  // The region of another style is not this one's.
  FreeRegionData(FRegionData);
  FreeRegionData(FDownRegionData);
  RecreateWnd();
  Invalidate();
}

void TfcCustomBitBtn::SetSpacing(int Value) {
  if (Value == FSpacing) return;
  FSpacing = Value;
  Invalidate();
}

void TfcCustomBitBtn::SetStyle(TButtonStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Invalidate();
}

int TfcCustomBitBtn::GlyphWidth() const {
  // FNumGlyphs is 0 until SetNumGlyphs first stores a value, hence the guard against dividing by
  // it. A strip 64 wide with 2 images gives 32.
  return FNumGlyphs == 0 ? FGlyph->Width() : FGlyph->Width() / FNumGlyphs;
}

bool TfcCustomBitBtn::IsGlyphStored() { return Kind() == bkCustom; }

bool TfcCustomBitBtn::IsCaptionStored() {
  const TBitBtnKind kind = Kind();
  return Caption() != (kind == bkCustom ? "" : BitBtnKindCaption(kind));
}

// ---- state ----

void TfcCustomBitBtn::SetDownState(bool Value, bool Repaint, bool Broadcast) {
  if (Value != FDown) {
    FDown = Value;
    RefreshStateRegion();
    // Sent before the broadcast, while the previous button of the group is still down, so a
    // listener can still find the old selection.
    if (FDown) NotifyChanging();
    if (Broadcast) UpdateExclusive();
    if (Repaint) Invalidate();
  }
  ApplyBold();
}

void TfcCustomBitBtn::ApplyBold() {
  if (FGroupIndex <= 0 || !FOptions.Contains(boAutoBold)) return;
  TFontStyles style = Font()->Style();
  if (FDown)
    style.Include(fsBold);
  else
    style.Exclude(fsBold);
  Font()->SetStyle(style);
}

void TfcCustomBitBtn::SelChange() {
  // Set before the event and the links run, since listeners such as the button group read
  // Selected().
  FSelected = FDown;
  if (OnSelChange) OnSelChange(this);
  NotifyChange();
}

void TfcCustomBitBtn::UpdateExclusive() {
  if (FGroupIndex == 0 || !Parent()) return;
  TMessage message{CM_BUTTONPRESSED, FGroupIndex, PointerParam(static_cast<TControl*>(this)), 0};
  Parent()->Broadcast(message);
}

// The sender gets its own broadcast too and only updates FSelected. A sender that is up raises
// nobody. In a group of A, B and C, pressing B makes A and C go up without a broadcast of their
// own, and both call SelChange, even one that was up already.
void TfcCustomBitBtn::CMButtonPressed(TMessage& Message) {
  if (Message.WParam != FGroupIndex) return;
  auto* sender = dynamic_cast<TfcCustomBitBtn*>(Message.Sender());
  if (!sender || !sender->Down()) return;
  if (sender == this) {
    FSelected = FDown;
    return;
  }
  SetDownState(false, true, false);
  SelChange();
}

// A ShowDownAsUp button looks up once it is down; it looks pressed only during a tracked press
// while not yet selected, with the cursor on it.
bool TfcCustomBitBtn::ShownDown() {
  if (ControlState.Contains(csPaintCopy)) return false;
  if (!FShowDownAsUp) return FDown;
  if (FDown) return false;
  return FTracking && !FSelected && PointInButton(-1, -1, false);
}

bool TfcCustomBitBtn::PointInButton(int X, int Y, bool NeedTracking) {
  if (NeedTracking && !FTracking) return false;
  if (TCustomForm* form = GetParentForm(this)) {
    const bool plain = form->FormStyle() == fsNormal || form->FormStyle() == fsStayOnTop;
    const TCustomForm* host = form->Parent() ? GetParentForm(form->Parent()) : nullptr;
    if (!form->Active() && plain && !form->InheritsFrom("TActiveForm") &&
        (!host || !host->Active()))
      return false;
  }
  TControl* reference = RegionChangesWhenDown() ? static_cast<TControl*>(this) : Parent();
  if (!reference) return false;
  const TPoint screen = X == -1 && Y == -1 ? GetCursorPos() : ClientToScreen({X, Y});
  const TPoint p = reference->ScreenToClient(screen);
  if (RegionChangesWhenDown()) {
    std::unique_ptr<TRegion> shape = CreateRegion(true, false);
    TRegion area = shape ? *shape : TRegion();
    // The up shape is joined with the last region, so a point counts if it lies in either of the
    // two.
    if (FLastRegion) area = TRegion::Combine(area, *FLastRegion, RGN_OR);
    return area.Contains(p);
  }
  return Parent()->ControlAtPos(p, true, true) == this;
}

void TfcCustomBitBtn::RegisterChanges(TfcChangeLink* Link) { FChangeLinks.push_back(Link); }

void TfcCustomBitBtn::UnRegisterChanges(TfcChangeLink* Link) {
  auto it = std::find(FChangeLinks.begin(), FChangeLinks.end(), Link);
  if (it != FChangeLinks.end()) FChangeLinks.erase(it);
}

void TfcCustomBitBtn::NotifyLinks(void (TfcChangeLink::*Operation)()) {
  // A copy is walked, because a called link may register or unregister and so invalidate iterators
  // into FChangeLinks. Sender is set for each call, as one link can serve many buttons.
  const std::vector<TfcChangeLink*> links = FChangeLinks;
  for (TfcChangeLink* link : links) {
    link->Sender = this;
    (link->*Operation)();
  }
}

void TfcCustomBitBtn::NotifyChange() { NotifyLinks(&TfcChangeLink::Change); }
void TfcCustomBitBtn::NotifyChanging() { NotifyLinks(&TfcChangeLink::StateChange); }
void TfcCustomBitBtn::NotifyLoaded() { NotifyLinks(&TfcChangeLink::AfterLoad); }

void TfcCustomBitBtn::SetShadesFromColor(TColor Color) {
  // Two steps each way: shadow is the colour at -50 and black is shadow at -50 again, while light
  // and highlight do the same with +50.
  const TColor shadow = fcAdjustColor(Color, -50, true);
  const TColor light = fcAdjustColor(Color, 50, true);
  FShadeColors->SetBtnShadow(shadow);
  FShadeColors->SetBtnBlack(fcAdjustColor(shadow, -50, true));
  FShadeColors->SetBtn3DLight(light);
  FShadeColors->SetBtnHighlight(fcAdjustColor(light, 50, true));
}

// ---- clicking ----

void TfcCustomBitBtn::Click() {
  FClicking = true;
  try {
    TCustomForm* form = GetParentForm(this);
    if (FKind == bkClose && form) {
      form->Close();
    } else {
      // Set before the inherited Click, so an OnClick handler can still overwrite the form's
      // result.
      if (FKind != bkHelp && form) form->SetModalResult(FModalResult);
      TCustomControl::Click();
    }
  } catch (...) {
    FClicking = false;
    Invalidate();
    throw;
  }
  FClicking = false;
  Invalidate();
}

// ---- copying and naming ----

void TfcCustomBitBtn::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TfcCustomBitBtn*>(Source);
  if (!source) {
    TCustomControl::Assign(Source);
    return;
  }
  SetColor(source->Color());
  FOffsets->Assign(source->Offsets());
  SetLayout(source->Layout());
  SetMargin(source->Margin());
  SetNumGlyphs(source->NumGlyphs());
  SetOptions(source->Options());
  FShadeColors->Assign(source->ShadeColors());
  SetSpacing(source->Spacing());
  // Comes after SetOptions, which clears the tab stop when boFocusable is missing.
  SetTabStop(source->TabStop());
  FTextOptions->Assign(source->TextOptions());
}

void TfcCustomBitBtn::SetName(const std::string& NewName) {
  TCustomControl::SetName(NewName);
  if (OnNameChanged) OnNameChanged(this);
}

// ---- life cycle ----

void TfcCustomBitBtn::CreateWnd() {
  TCustomControl::CreateWnd();
  FActive = FDefault;
  ApplyRegion();
}

void TfcCustomBitBtn::DestroyWnd() {
  DestroyRegion();
  TCustomControl::DestroyWnd();
}

void TfcCustomBitBtn::Loaded() {
  TCustomControl::Loaded();
  // The tab stop read from the form may have been set after the options, so the rule is applied
  // once more.
  if (!FOptions.Contains(boFocusable)) SetTabStop(false);
  ApplyRegion();
  NotifyLoaded();
}

void TfcCustomBitBtn::WMSize(TMessage& Message) {
  TCustomControl::WMSize(Message);
  // Both cached shapes were made for the old size. The old window region is taken off too before
  // ApplyRegion runs.
  FreeRegionData(FRegionData);
  FreeRegionData(FDownRegionData);
  if (HandleAllocated()) {
    FWindowRegion.reset();
    SetWindowRegion(nullptr, true);
  }
  ApplyRegion();
  Invalidate();
  fcInvalidateOnParent(this, true);
}
