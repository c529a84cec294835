#pragma once
// TwwIntl: the control library's table of user-visible texts and library-wide options.
// One global instance serves every library control; a connected instance copies its
// values into the global one.

#include <functional>
#include <memory>
#include <string>

#include "framework/Component.h"
#include "framework/GraphicsObjects.h"
#include "framework/db/Field.h"
#include "inspector/wwIntlTexts.h"

class TButton;
class TCustomForm;

enum TwwCheckBoxInGridStyle { cbStyleAuto, cbStyleCheckmark, cbStyleXmark, cbStyleCheckmarkFlat };
enum TwwGridPaintStyle { gpsBitmapCanvas, gpsDynamicDeviceContext };

using TwwPictureValidationError =
    std::function<void(TObject* Sender, TField* Field, std::string& Msg, bool& DoDefault)>;

class TwwIntl : public TComponent {
  FW_CLASS(TwwIntl, TComponent)
 public:
  explicit TwwIntl(TComponent* AOwner);
  ~TwwIntl() override;

  TwwADOIntl* ADO() const { return FADO.get(); }
  TwwDBNavigatorIntl* Navigator() const { return FNavigator.get(); }
  TwwSearchDialogIntl* SearchDialog() const { return FSearchDialog.get(); }
  TwwLocateDialogIntl* LocateDialog() const { return FLocateDialog.get(); }
  TwwMonthCalendarIntl* MonthCalendar() const { return FMonthCalendar.get(); }
  TwwFilterDialogIntl* FilterDialog() const { return FFilterDialog.get(); }
  TwwDBRichEditIntl* RichEdit() const { return FRichEdit.get(); }
  TwwUserMessagesIntl* UserMessages() const { return FUserMessages.get(); }

  bool OKCancelBitmapped = true;
  std::string BtnOKCaption = "&OK";
  std::string BtnCancelCaption = "Cancel";
  int FilterMemoSize = 65536;
  std::string IniFileName;
  bool UseLocateMethodForSearch = true;
  // Style of the dialog buttons' font.
  TFontStyles DialogFontStyle;
  // Two-digit years are placed in the hundred years starting here.
  int DefaultEpochYear = 1950;
  TwwPictureValidationError OnValidationErrorUsingMask;

  TwwCheckBoxInGridStyle CheckBoxInGridStyle() const { return FCheckBoxInGridStyle; }
  // Connected, the global instance follows.
  void SetCheckBoxInGridStyle(TwwCheckBoxInGridStyle Value);
  TwwGridPaintStyle GridPaintStyle() const { return FGridPaintStyle; }
  void SetGridPaintStyle(TwwGridPaintStyle Value);

  bool Connected() const { return FConnected; }
  // Connecting copies this instance's values into the global instance at once.
  void SetConnected(bool Value);

  // A flag that travels with the options; only the data-access controls read it.
  bool DataAccessFlag() const { return FDataAccessFlag; }
  std::string Version() const { return "3000.08.01"; }

  // Copies every text and option into the global instance; nothing for the global one.
  void ApplyToGlobalIntl();

  // A value does not fit its picture mask: unless OnValidationErrorUsingMask clears
  // DoDefault, beeps and raises EInvalidOperation with the (possibly changed) message.
  virtual void RaiseMaskValidationError(TObject* Sender, TField* Field);

 protected:
  void Loaded() override;

 private:
  bool IsGlobal() const;
  bool ConnectedToGlobal() const { return FConnected && !IsGlobal(); }

  std::unique_ptr<TwwADOIntl> FADO;
  std::unique_ptr<TwwDBNavigatorIntl> FNavigator;
  std::unique_ptr<TwwSearchDialogIntl> FSearchDialog;
  std::unique_ptr<TwwLocateDialogIntl> FLocateDialog;
  std::unique_ptr<TwwMonthCalendarIntl> FMonthCalendar;
  std::unique_ptr<TwwFilterDialogIntl> FFilterDialog;
  std::unique_ptr<TwwDBRichEditIntl> FRichEdit;
  std::unique_ptr<TwwUserMessagesIntl> FUserMessages;
  TwwCheckBoxInGridStyle FCheckBoxInGridStyle = cbStyleAuto;
  TwwGridPaintStyle FGridPaintStyle = gpsDynamicDeviceContext;
  bool FConnected = false;
  bool FDataAccessFlag = true;
};

// A button for a library dialog, owned by Form, on it and hidden, sized for the screen's
// pixels per inch: with OKCancelBitmapped a glyph button of the kind Kind, else a plain one.
// Kind 1 is the OK button, 2 the Cancel button (the form's cancel button), 3 the Help button.
TButton* CreateDialogButton(TCustomForm* Form, int Kind);
// The same, sized for PixelsPerInch.
TButton* CreateDialogButton(TCustomForm* Form, int Kind, int PixelsPerInch);

// The global instance. The library's start-up makes it, owned by the application object
// (or by AOwner); asked for before that, it is made then.
TwwIntl* GlobalIntl();
void wwLibraryStartUp(TComponent* AOwner = nullptr);
// Frees the global instance when it is still there.
void wwLibraryShutDown();
