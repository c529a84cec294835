/*
 * Keeps the one options object that library controls share, creating it on first request and
 * clearing the pointer to it when that object dies, whoever deletes it. Other TwwIntl instances
 * hold their own values and, once connected, push them into the shared one: in full through
 * ApplyToGlobalIntl, or singly through the two grid style setters. Dialog buttons take their
 * captions and look from the shared object at creation, so values applied later do not reach
 * buttons that already exist.
 */
#include "inspector/wwIntl.h"

#include "framework/Application.h"
#include "framework/Beep.h"
#include "framework/BitBtn.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "inspector/wwCommon.h"

namespace {

// Null before the first request and again after the instance is destroyed; a later GlobalIntl call
// then makes a fresh one with default values.
TwwIntl* FGlobalIntl = nullptr;

}  // namespace

TwwIntl* GlobalIntl() {
  wwLibraryStartUp();
  return FGlobalIntl;
}

void wwLibraryStartUp(TComponent* AOwner) {
  // The first call decides the owner; once an instance exists, AOwner is ignored.
  if (!FGlobalIntl) FGlobalIntl = new TwwIntl(AOwner ? AOwner : Application);
}

void wwLibraryShutDown() { delete FGlobalIntl; }

TwwIntl::TwwIntl(TComponent* AOwner)
    : TComponent(AOwner),
      FADO(std::make_unique<TwwADOIntl>()),
      FNavigator(std::make_unique<TwwDBNavigatorIntl>()),
      FSearchDialog(std::make_unique<TwwSearchDialogIntl>()),
      FLocateDialog(std::make_unique<TwwLocateDialogIntl>()),
      FMonthCalendar(std::make_unique<TwwMonthCalendarIntl>()),
      FFilterDialog(std::make_unique<TwwFilterDialogIntl>()),
      FRichEdit(std::make_unique<TwwDBRichEditIntl>()),
      FUserMessages(std::make_unique<TwwUserMessagesIntl>()) {}

TwwIntl::~TwwIntl() {
  // Clearing the pointer here covers deletion by the owner too, so a later wwLibraryShutDown
  // deletes null, which does nothing.
  if (IsGlobal()) FGlobalIntl = nullptr;
}

bool TwwIntl::IsGlobal() const { return this == FGlobalIntl; }

void TwwIntl::Loaded() {
  TComponent::Loaded();
  // Copies again after loading, to pick up values that were set after SetConnected made its copy.
  if (FConnected) ApplyToGlobalIntl();
}

void TwwIntl::SetConnected(bool Value) {
  FConnected = Value;
  if (Value) ApplyToGlobalIntl();
}

void TwwIntl::SetCheckBoxInGridStyle(TwwCheckBoxInGridStyle Value) {
  FCheckBoxInGridStyle = Value;
  // The global instance never counts as connected to itself, so this nested call stores the value
  // and goes no further.
  if (ConnectedToGlobal()) GlobalIntl()->SetCheckBoxInGridStyle(Value);
}

void TwwIntl::SetGridPaintStyle(TwwGridPaintStyle Value) {
  FGridPaintStyle = Value;
  if (ConnectedToGlobal()) GlobalIntl()->SetGridPaintStyle(Value);
}

void TwwIntl::ApplyToGlobalIntl() {
  // Without this return, the global instance would append ".ini" to its own file name on every
  // call.
  if (IsGlobal()) return;
  TwwIntl* global = GlobalIntl();
  global->FADO->Assign(FADO.get());
  global->FNavigator->Assign(FNavigator.get());
  global->FSearchDialog->Assign(FSearchDialog.get());
  global->FLocateDialog->Assign(FLocateDialog.get());
  global->FMonthCalendar->Assign(FMonthCalendar.get());
  global->FFilterDialog->Assign(FFilterDialog.get());
  global->FRichEdit->Assign(FRichEdit.get());
  global->FUserMessages->Assign(FUserMessages.get());
  global->OKCancelBitmapped = OKCancelBitmapped;
  global->BtnOKCaption = BtnOKCaption;
  global->BtnCancelCaption = BtnCancelCaption;
  global->SetCheckBoxInGridStyle(FCheckBoxInGridStyle);
  global->SetGridPaintStyle(FGridPaintStyle);
  global->OnValidationErrorUsingMask = OnValidationErrorUsingMask;
  global->DialogFontStyle = DialogFontStyle;
  global->UseLocateMethodForSearch = UseLocateMethodForSearch;
  global->FDataAccessFlag = FDataAccessFlag;
  global->DefaultEpochYear = DefaultEpochYear;
  global->FilterMemoSize = FilterMemoSize;
  // The source holds the name without its extension: "orders" arrives as "orders.ini", while an
  // empty name or a bare ".ini" arrives empty.
  global->IniFileName = IniFileName.empty() || IniFileName == ".ini" ? "" : IniFileName + ".ini";
}

void TwwIntl::RaiseMaskValidationError(TObject* Sender, TField* Field) {
  std::string msg = "Invalid input value.  Use escape key to abandon changes";
  bool doDefault = true;
  // The handler gets both variables by reference. If it clears doDefault, this method returns
  // normally and the caller carries on without an exception.
  if (OnValidationErrorUsingMask) OnValidationErrorUsingMask(Sender, Field, msg, doDefault);
  if (!doDefault) return;
  Beep();
  throw EInvalidOperation(msg);
}

// --- Dialog buttons ---------------------------------------------------------------------------

namespace {

TBitBtn* CreateGlyphButton(TCustomForm* Form, int Kind, const TwwIntl* Intl) {
  auto* button = new TBitBtn(Form);
  button->SetMargin(2);
  // The range is checked before the cast, so a number outside the enumeration becomes bkCustom.
  button->SetKind(Kind >= bkCustom && Kind <= bkAll ? static_cast<TBitBtnKind>(Kind) : bkCustom);
  button->SetLayout(blGlyphLeft);
  button->SetNumGlyphs(2);
  button->SetSpacing(-1);
  TFont* font = button->Font();
  font->SetColor(clWindowText);
  font->SetHeight(-11);
  font->SetName("MS Sans Serif");
  font->SetStyle(Intl->DialogFontStyle);
  return button;
}

}  // namespace

TButton* CreateDialogButton(TCustomForm* Form, int Kind) {
  return CreateDialogButton(Form, Kind, Screen->PixelsPerInch());
}

TButton* CreateDialogButton(TCustomForm* Form, int Kind, int PixelsPerInch) {
  const TwwIntl* intl = GlobalIntl();
  const int ppi = PixelsPerInch;
  TButton* button =
      intl->OKCancelBitmapped ? CreateGlyphButton(Form, Kind, intl) : new TButton(Form);
  // Hidden before it gets a parent, so it does not show up unplaced; the caller has to make it
  // visible.
  button->SetVisible(false);
  button->SetParent(Form);
  button->SetWidth(MulDiv96(77, ppi));
  button->SetHeight(MulDiv96(intl->OKCancelBitmapped ? 27 : 24, ppi));
  switch (Kind) {
    case 1:
      button->SetCaption(intl->BtnOKCaption);
      button->SetModalResult(mrOk);
      break;
    case 2:
      button->SetCaption(intl->BtnCancelCaption);
      button->SetModalResult(mrCancel);
      button->SetCancel(true);
      break;
    case 3: button->SetCaption("Help"); break;
    default: break;
  }
  return button;
}
