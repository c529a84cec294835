/*
 * Builds the two option trees, the main window's and the album picture's, as flat vectors of rows
 * in tree order, where a row belongs to the nearest earlier row of a lower level. Small builders
 * fill one row for each kind of editor, chained refinements adjust it, the functions after them
 * list the rows of a stretch of the tree, and Concat joins these stretches. Both catalogues are
 * built at the first call of their accessor and then shared as constant references. The namespace
 * constants must be constructed before that first call, because rows copy from them. Lookup is by
 * exact key text.
 */
#include "shell/OptionCatalogue.h"

#include <initializer_list>

#include "shell/FontCharsets.h"

namespace {

// A catalogue row with the few refinements that the table below spells out per row.
struct TRow : TOptionRow {
  // The handler is kept as a name in text, so the compiler does not catch a misspelled one. Like
  // the other refinements it returns the row itself, so calls chain on a temporary, which is
  // copied into its list before it dies; do not keep the reference beyond the statement. TRow adds
  // no fields of its own, so nothing is lost when a list stores it as a plain TOptionRow. A field
  // added here would be cut off at that point.
  TRow& On(std::string handler) {
    Handler = std::move(handler);
    return *this;
  }
  // Clears the flag of this row alone; the rows under it keep theirs. The help page leaves out a
  // hidden row together with the deeper rows that follow it, but does not look at the flag at
  // level 0.
  TRow& Hidden() {
    Visible = false;
    return *this;
  }
  TRow& Open() {
    Expanded = true;
    return *this;
  }
  // Without a third argument the step is 1, so Limits(1, 30) counts by ones, while Limits(16, 512,
  // 16) moves from 128 to 144. A row without this call keeps the range TOptionRow starts with.
  TRow& Limits(double min, double max, double step = 1) {
    MinValue = min;
    MaxValue = max;
    Increment = step;
    return *this;
  }
  // A minus sign takes a place too: the GMT rows go down to -12 and therefore ask for 3, not 2.
  TRow& Digits(int count) {
    MaxLength = count;
    return *this;
  }
  TRow& OnlyListed() {
    ListOnly = true;
    return *this;
  }
  // Group sets the same field directly, so this refinement is for rows below level 0, as Picture
  // Quality, which serves only as a heading for the format row under it.
  TRow& NoDefaultEditor() {
    DisableDefaultEditor = true;
    return *this;
  }
};

// Every builder below ends here, directly or through Group, Check and the like, so a field common
// to all rows is set in one place. Strings and lists come by value and are moved in, which leaves
// a shared constant passed by a caller untouched. Fields not named here, such as Visible, Expanded
// and the limits, stay as TOptionRow sets them until a refinement changes them.
TRow Row(int level, std::string caption, std::string key, std::string value, TOptionEditor editor,
         std::string editorName = {}, std::vector<std::string> list = {}) {
  TRow row;
  row.Level = level;
  row.Caption = std::move(caption);
  row.TagString = std::move(key);
  row.Default = std::move(value);
  row.Editor = editor;
  row.EditorName = std::move(editorName);
  row.List = std::move(list);
  return row;
}

// Level 0 opens a new branch: all following rows of level 1 and deeper belong to this group until
// the next level 0 row. The heading has a key but an empty value, and it is marked read-only
// without a default editor.
TRow Group(std::string caption, std::string key) {
  TRow row = Row(0, std::move(caption), std::move(key), "", TOptionEditor::Group);
  row.Tag = -1;
  row.ReadOnly = true;
  row.DisableDefaultEditor = true;
  return row;
}
// With the value left out the row starts empty. Such rows also serve as headings for deeper ones,
// as "Placement" does for "Vertical" and "Horizontal".
TRow Text(int level, std::string caption, std::string key, std::string value = {}) {
  return Row(level, std::move(caption), std::move(key), std::move(value), TOptionEditor::Text);
}
// The state is held as one of the two words in the list, so a default must be spelled "True" or
// "False" with the capital letter.
TRow Check(int level, std::string caption, std::string key, std::string value) {
  return Row(level, std::move(caption), std::move(key), std::move(value), TOptionEditor::CheckBox,
             {}, {"True", "False"});
}
// The row gets its own copy of the list, so kPeriods and kVideoSizes can serve several rows
// without one affecting another.
TRow Pick(int level, std::string caption, std::string key, std::string value,
          std::vector<std::string> list) {
  return Row(level, std::move(caption), std::move(key), std::move(value), TOptionEditor::PickList,
             {}, std::move(list));
}
// The number is passed as text and the range is no parameter: it comes from a chained Limits, and
// some rows, such as "Desktop X", go without one.
TRow Spin(int level, std::string caption, std::string key, std::string value, std::string editor) {
  return Row(level, std::move(caption), std::move(key), std::move(value), TOptionEditor::SpinEdit,
             std::move(editor));
}
TRow Dialog(int level, std::string caption, std::string key, std::string value,
            std::string editor) {
  return Row(level, std::move(caption), std::move(key), std::move(value), TOptionEditor::ComboDlg,
             std::move(editor));
}
// There is no value parameter, so a password row starts empty and cannot be given a design value
// by this builder.
TRow Password(int level, std::string caption, std::string key, std::string editor) {
  return Row(level, std::move(caption), std::move(key), "", TOptionEditor::Edit, std::move(editor));
}
// Times are 24-hour texts with seconds and no leading zero on the hour, as "9:00:00" and
// "17:00:00" in the schedules.
TRow Time(int level, std::string caption, std::string key, std::string value, std::string editor) {
  return Row(level, std::move(caption), std::move(key), std::move(value), TOptionEditor::TimePicker,
             std::move(editor));
}
// The value is a colour name, not a number; "None" is the starting value of the shadow and image
// effect colours.
TRow Color(int level, std::string caption, std::string key, std::string value, std::string editor) {
  return Row(level, std::move(caption), std::move(key), std::move(value), TOptionEditor::ColorCombo,
             std::move(editor));
}

// Shared by the FTP Upload and Picture groups. Both rows write their default "seconds" out again,
// so a new wording has to be changed there as well.
const std::vector<std::string> kPeriods = {"seconds", "minutes", "hours"};
// The defaults "320 x 240" and "176 x 144" are typed again in the rows that use this list. Change
// the spelling here, even a blank around the x, and those defaults no longer match an entry.
const std::vector<std::string> kVideoSizes = {"160 x 120", "176 x 144", "320 x 240", "352 x 288",
                                              "640 x 480"};
const std::vector<std::string> kDateTimeFormats = {"MM/dd HH:mm:ss am/pm",
                                                   "HH:mm",
                                                   "hh:mm am/pm",
                                                   "HH:mm:ss",
                                                   "MM/dd/yyyy HH:mm",
                                                   "M/d/yyyy hh:mm am/pm",
                                                   "MM/dd/yyyy hh:mm am/pm",
                                                   "MM/dd/yyyy HH:mm:ss",
                                                   "MMM/dd/yyyy HH:mm",
                                                   "MMM/dd/yyyy HH:mm am/pm",
                                                   "MMM/dd/yyyy HH:mm:ss",
                                                   "MMMM/dd/yyyy HH:mm",
                                                   "MMMM/dd/yyyy HH:mm am/pm",
                                                   "MMMM/dd/yyyy HH:mm:ss",
                                                   "\xC2\xA9 yyyy, HH:mm:ss"};
// The lambda runs once, when this constant is initialized, and copies the names in the order of
// kFontCharsets. A new charset therefore appears in the "Character Set" row by itself, but that
// row's default, "Western", is written out separately and does not follow a renamed entry.
const std::vector<std::string> kCharsetNames = [] {
  std::vector<std::string> names;
  for (const TFontCharsetName& entry : kFontCharsets) names.emplace_back(entry.Name);
  return names;
}();
// Default and only list entry of the "Vadoze Relay IP Address" row, and the default of the hidden
// "HTTP Temp Address" row, so a change here reaches both groups.
const std::string kLoopbackAddress = "http://127.0.0.1:80/";
const std::string kExampleSender = "you@example.com";
// Several recipients go in one text, parted by a comma. The "To" rows of HTTP Server, Motion
// Detection and both Mail groups start with it.
const std::string kExampleRecipients = "friend@example.com, family@example.com";

// Joins the lists end to end without looking at keys or levels, so the order of the arguments is
// the order of the tree. Rows are copied, not moved, because the elements of an initializer_list
// are const; the cost is paid only while a catalogue is being built. An empty list adds nothing.
std::vector<TOptionRow> Concat(std::initializer_list<std::vector<TOptionRow>> groups) {
  std::vector<TOptionRow> rows;
  for (const std::vector<TOptionRow>& group : groups)
    rows.insert(rows.end(), group.begin(), group.end());
  return rows;
}

// The four choices of "Video Source" come back, in the same order, as captions of the four level 2
// rows under it, and the settings of each source follow at level 3. The relay's name and password
// sit at level 4 below "Authentication". Keys are compared exactly, blanks included: the key
// "Vadoze or  frame grabber" has two blanks where its caption has one, so copy a key rather than
// retype it from the caption.
std::vector<TOptionRow> VideoDevice() {
  return {
      Group("Video Device", "Video Device").Open(),
      Pick(1, "Video Source", "Video Source", "Vadoze or frame grabber",
           {"Vadoze or frame grabber", "Vadoze Relay", "Desktop", "Hard disk directory"})
          .OnlyListed()
          .Open()
          .On("InspectorOptionsItems0Items4ItemChanged"),
      Text(2, "Vadoze or frame grabber", "Vadoze or  frame grabber"),
      Row(3, "Select driver", "Select driver", "", TOptionEditor::ComboBox,
          "wwDBComboBoxSelectDriver", {"no driver"}),
      Check(3, "DirectX", "DirectX", "False").Hidden(),
      Text(2, "Vadoze Relay", "Vadoze Relay"),
      Pick(3, "IP Address:Port", "Vadoze Relay IP Address", kLoopbackAddress, {kLoopbackAddress}),
      Check(3, "Authentication", "Relay Authentication", "False"),
      Text(4, "Name", "Relay Authentication Name"),
      Password(4, "Password", "Relay Authentication Password", "wwDBEditRelayPassword"),
      Text(2, "Desktop", "Desktop"),
      Check(3, "Whole screen", "Whole screen", "True"),
      Spin(3, "X", "Desktop X", "0", "wwDBSpinEditDesktopX"),
      Spin(3, "Y", "Desktop Y", "0", "wwDBSpinEditDesktopY"),
      Spin(3, "Width", "Desktop Width", "640", "wwDBSpinEditDesktopWidth"),
      Spin(3, "Height", "Desktop Height", "480", "wwDBSpinEditDesktopHeight"),
      Text(2, "Hard disk directory", "Hard disk directory"),
      Dialog(3, "Directory name", "Hard disk directory Name", "",
             "wwDBComboDlgSourceDirectoryName"),
      Pick(3, "Files format", "Hard disk directory Format", "jpg",
           {"jpg", "gif", "bmp", "tif", "png", "ico"})
          .OnlyListed()
          .On("InspectorOptionsItems0Items0Items2Items1ItemChanged"),
      Check(3, "Delete a files after usage", "Hard disk directory Delete File", "False"),
      Check(3, "Rewind", "Hard disk directory Rewind", "True"),
      Pick(1, "Video Window Size", "Video Window Size", "320 x 240", kVideoSizes)
          .OnlyListed()
          .On("InspectorOptionsItems0Items5ItemChanged"),
      Spin(1, "Video Preview Rate", "Preview Rate", "15", "wwDBSpinEditPreviewRate").Limits(1, 30),
  };
}

// The program-wide rows of "Preferences" up to the e-mail settings.
std::vector<TOptionRow> GeneralPreferences() {
  // Code reads these rows by key, not by caption: the row shown as "Show Tray Icon" is asked for
  // as "Show VadOze icon in system tray" by its handler. The numbers inside a handler name do not
  // follow the row's place either; Items0Items0 belongs to "Start with Windows", a row of the
  // second group. Moving a row needs no new handler name, while changing a key means changing each
  // place that asks for it.
  return {
      Group("Preferences", "Preferences"),
      Check(1, "Start with Windows", "Start with Windows", "False")
          .On("InspectorOptionsItems0Items0ItemChanged"),
      Check(1, "Always on top", "Always on top", "False")
          .On("InspectorOptionsItems1Items8ItemChanged"),
      Check(1, "Minimize on start", "Minimize on start", "False"),
      Check(1, "Show Tray Icon", "Show VadOze icon in system tray", "True")
          .On("InspectorOptionsItems0Items2ItemChanged"),
      Check(1, "Hide minimized window", "Hide minimized window", "True")
          .On("InspectorOptionsItems0Items3ItemChanged"),
      Row(1, "Character Set", "Charset", "Western", TOptionEditor::ComboBox, "wwDBComboBoxCharSet",
          kCharsetNames)
          .OnlyListed(),
      Check(1, "Play  capture sound", "Play  capture sound", "True")
          .On("InspectorOptionsItems1Items14ItemChanged"),
      Dialog(2, "File name", "Play  capture sound File name", "save.wav",
             "wwDBComboDlgCaptureSoundFileName"),
      Check(1, "Show Option Table Hints", "Show Hints", "True")
          .On("InspectorOptionsItems1Items11ItemChanged"),
      Text(1, "Picture Quality", "Picture Quality").NoDefaultEditor(),
      Pick(2, "Picture Format", "JPEG", "JPEG", {"JPEG", "BMP"})
          .OnlyListed()
          .Open()
          .On("InspectorOptionsItems5Items0ItemChanged"),
      Spin(3, "Jpeg Quality", "Jpeg Quality", "90", "wwDBSpinEditJPEGQuality").Limits(0, 100),
      Check(1, "Error History", "Error history", "True"),
      Dialog(2, "File name", "Log File", "vz.log", "wwDBComboDlgLogFile"),
      Check(2, "Control size", "Control size", "True"),
      Spin(2, "Max file size", "Max file size", "128", "wwDBSpinEditLimitLogSize")
          .Limits(16, 512, 16)
          .Digits(3)
          .Open(),
      Check(1, "Transparency", "Transparency", "False")
          .On("InspectorOptionsItems1Items7ItemChanged"),
      Check(1, "Translucent", "Translucent", "False").On("InspectorOptionsItems1Items6ItemChanged"),
      Spin(2, "Value", "Transparency value", "20", "wwDBSpinEditTranslucent").Limits(1, 95),
  };
}

// These rows start at level 1 and have no Group of their own, so they must come after
// GeneralPreferences to hang under "Preferences". Hiding the "POP Server" row is enough to keep
// its four rows out of the help page: OptionList notes level 2 and skips the level 3 rows until
// "Dial-Up" arrives at level 1.
std::vector<TOptionRow> EmailSettings() {
  return {
      Text(1, "Email Settings", "Email Settings").Open(),
      Text(2, "Your Name", "Email Settings Your Name"),
      Text(2, "Your Email", "Email Settings Your Email", kExampleSender),
      Text(2, "Outgoing Mail Server (SMTP)", "SMTP Server").Open(),
      Text(3, "Server", "SMTP Server Server", "mail.example.com"),
      Text(3, "Port ", "SMTP Server Port", "25"),
      Check(3, "Login", "SMTP Server Login", "False")
          .On("InspectorOptionsItems1Items12Items2Items2ItemChanged"),
      Text(3, "Name", "SMTP Server Account"),
      Password(3, "Password", "SMTP Server Password", "wwDBEditSMTPPassword"),
      Text(2, "Incoming Mail Server (POP)", "POP Server").Hidden().Open(),
      Text(3, "Server", "POP Server Server", "mail.example.com"),
      Text(3, "Port", "POP Server Port", "110"),
      Text(3, "Name", "POP Server Name"),
      Password(3, "Password", "POP Server Password", "wwDBEditPOPPassword"),
  };
}

// Also a part of "Preferences", by its place after the e-mail rows. The level may fall by several
// steps at once, as from "Pulse" at 4 to "Dial-up On Start" at 2, but it rises only one step at a
// time, so each row finds its parent directly above its own level.
std::vector<TOptionRow> DialUpSettings() {
  return {
      Text(1, "Dial-Up", "Dial-Up").Open(),
      Check(2, "Auto Dial-Up", "Auto Dial-Up", "False"),
      Text(2, "Connection List", "Connection List"),
      Check(2, "Non-default connection", "Non-default connection", "False").Open(),
      Text(3, "Name", "Non-default connection Name"),
      Password(3, "Password", "Non-default connection Password", "wwDBEditDialUpPassword"),
      Text(3, "Domain", "Non-default connection Domain"),
      Text(3, "Phone", "Non-default connection Phone").Open(),
      Check(4, "Pulse", "Non-default connection Pulse", "False"),
      Check(2, "Dial-up On Start", "Connect After Start", "False"),
      Check(2, "Disconnect After Usage", "Disconnect After Usage", "False"),
  };
}

// The text and the time caption have the same rows; "Text" and "Time" name the caption.
std::vector<TOptionRow> Caption(const std::string& name, const std::string& lower,
                                const std::string& text, const std::string& horizontal) {
  // The comparison is exact, so the caller has to pass "Time" with a capital; any other name gets
  // the rows and captions of the text caption.
  const bool time = name == "Time";
  // For "Time" and "time" this gives "time/time stamp", and the next line gives "time/text stamp";
  // for the text caption they become "text/text stamp" and "text/time stamp". With "Enable " in
  // front these are the four keys of the switches, so each caption can carry its own content and
  // the other's.
  const std::string own = lower + "/" + lower + " stamp";
  const std::string other = lower + "/" + (time ? "text" : "time") + " stamp";
  // The row is built ahead of the list because only the time caption gets a handler, and a
  // condition cannot be chained inside the list.
  TRow enableOwn = Check(1, "Enable " + name, "Enable " + own, "True");
  if (time) enableOwn.On("InspectorOptionsItems3Items0ItemChanged");
  // Every key and editor name is put together from the caption's name, so both groups have
  // distinct keys, as "Text Font Size" and "Time Font Size". The word order varies from row to row
  // ("GMTTime", "Font Time Stamp"), so work a key out from its own line, not from a neighbour. The
  // two groups differ in design only by the text, the horizontal position and the handler of the
  // first switch.
  return {
      Group(name + " Caption", name + " Caption"),
      enableOwn,
      Check(1, time ? "Enable Text" : "Enable Time", "Enable " + other, "False"),
      Text(1, "Text", "Text/" + name, text),
      Row(1, "Format", name + " Format", kDateTimeFormats[0], TOptionEditor::ComboBox,
          "wwDBComboBox" + name + "Format", kDateTimeFormats),
      Spin(1, "GMT", "GMT" + name, "0", "wwDBSpinEditGMT" + name).Limits(-12, 12).Digits(3),
      Text(1, "Placement", name + " placement"),
      Spin(2, "Vertical", name + " vertical placement", "5",
           "wwDBSpinEdit" + name + "PlacementVertical"),
      Spin(2, "Horizontal", name + " horisontal placement", horizontal,
           "wwDBSpinEdit" + name + "PlacementHorizontal"),
      Row(1, "Font", "Font " + name + " Stamp", "Verdana", TOptionEditor::FontCombo,
          "fcFontCombo" + name),
      Spin(2, "Size", name + " Font Size", "8", "wwDBSpinEdit" + name + "FontSize").Limits(1, 72),
      Color(2, "Color", "Color " + name + " Stamp", "Aqua", "fcColorCombo" + name),
      Color(2, "Shadow color", "Shadow Color " + name + " Stamp", "None",
            "fcColorComboShadow" + name),
  };
}

// The keys here speak of a picture, not a watermark, and lie close to those of the Picture group:
// "Picture placement" and "Enable picture stamp" belong here, "Picture Interval" and "Enable
// Picture" there. Check both groups before adding a key that starts with "Picture".
std::vector<TOptionRow> Watermark() {
  return {
      Group("Watermark", "Watermark"),
      Check(1, "Enable", "Enable picture stamp", "False")
          .On("InspectorOptionsItems4Items0ItemChanged"),
      Dialog(1, "Watermark file", "Picture file", "", "wwDBComboDlgPictureStamp"),
      Text(1, "Placement", "Picture placement"),
      Spin(2, "Vertical", "Picture vertical placement", "0",
           "wwDBSpinEditPicturePlacementVertical"),
      Spin(2, "Horizontal", "Picture horisontal placement", "0",
           "wwDBSpinEditPicturePlacementHorizontal"),
      Check(1, "Enable transparency", "Enable picture transparency", "False")
          .On("InspectorOptionsItems4Items3ItemChanged"),
      Spin(2, "Transparency", "Picture transperarency", "70", "wwDBSpinEditTransperarency")
          .Limits(0, 100),
  };
}

// The weekday rows of a schedule, all on at design.
std::vector<TOptionRow> Weekdays(const std::string& prefix) {
  // The rows carry no Group or parent of their own. At level 2 they fall under the last level 1
  // row before them, so the caller must place them straight after the "To" row of its schedule.
  std::vector<TOptionRow> rows;
  // The prefix and the day make the key: "FTP" gives "FTP Monday", "Picture" gives "Picture
  // Monday". This keeps the two schedules apart although their captions are equal.
  for (const char* day :
       {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"})
    rows.push_back(Check(2, day, prefix + " " + day, "True"));
  return rows;
}

// The list is cut in two around the weekdays because a braced list of rows cannot take in a whole
// vector; Concat closes the gap. The second part opens at level 1 with "FTP Proxy", which ends the
// schedule's branch, so a further schedule row has to go into the first part.
std::vector<TOptionRow> FtpUpload() {
  return Concat({
      {
          Group("FTP Upload", "FTP Upload"),
          Check(1, "Enable", "EnableFTP", "False").On("InspectorOptionsItems6Items0ItemChanged"),
          Text(1, "Server", "FTPServer"),
          Text(1, "Username", "FTPUsername", "anonymous"),
          Password(1, "Password", "FTPPassword", "wwDBEditFTPPassword"),
          Text(1, "Folder", "FTPFolder"),
          Text(1, "File name", "FTPFileName", "vz.jpg"),
          Check(1, "Interval", "FTP Interval", "True"),
          Spin(2, "Value", "FTPCaptureValue", "60", "wwDBSpinEditFTPValue")
              .Limits(0, 59)
              .On("InspectorOptionsItems6Items6Items0ItemChanged"),
          Pick(2, "Period", "FTPCapturePeriod", "seconds", kPeriods)
              .OnlyListed()
              .On("InspectorOptionsItems6Items6Items1ItemChanged"),
          Check(1, "Enable Upload number", "Enable Upload number", "False"),
          Spin(2, "Upload number", "FTPSaveLast", "5", "wwDBSpinEditFTPSaveLast").Limits(1, 9999),
          Check(1, "Schedule", "FTP Schedule", "False"),
          Time(2, "From", "FTP Schedule From", "9:00:00", "wwTimePickerFTPRestrictCaptuningFrom"),
          Time(2, "To", "FTP Schedule To", "17:00:00", "wwTimePickerFTPRestrictCaptuningTo"),
      },
      Weekdays("FTP"),
      {
          Text(1, "FTP Proxy", "FTPProxy"),
          Text(2, "Proxy name", "FTPProxyName"),
          Text(2, "Proxy port", "FTPProxyPort", "0"),
          Text(1, "Advanced", "FTPAdvanced"),
          Text(2, "Port", "FTPPort", "21"),
          Check(2, "Passive mode", "FTPPassiveMode", "False"),
          Spin(2, "Timeout", "FTPTimeout", "10", "wwDBSpinEditFTPTimeout").Limits(1, 60),
      },
  });
}

// "HTTP Temp Address" is hidden below level 0, so the help page leaves it out while a lookup by
// key still finds its value. "Connections IP" starts with an empty list and an empty value.
std::vector<TOptionRow> HttpServer() {
  return {
      Group("HTTP Server", "HTTP Server"),
      Check(1, "Enable", "Enable HTTP Server", "False")
          .On("InspectorOptionsItems7Items0ItemChanged"),
      Row(1, "IP Addresses", "Picture Server IP Addresses", "Default", TOptionEditor::ComboBox,
          "wwDBComboBoxIPAddresses", {"Default"}),
      Text(1, "Port", "HTTP Server Port", "80").On("InspectorOptionsItems7Items2ItemChanged"),
      Check(1, "Server Authentication", "Picture Server Server Protection", "False"),
      Text(2, "Name", "Picture Server Name Protection"),
      Password(2, "Password", "Picture Server Password  Protection", "wwDBEditHTTPPassword"),
      Row(1, "HTTP Temp Address", "HTTP Temp Address", kLoopbackAddress, TOptionEditor::Edit,
          "wwDBEditHTTPTempAddress")
          .Hidden(),
      Text(1, "Connections", "Connections"),
      Pick(2, "IP", "Connections IP", "", {}).OnlyListed(),
      Text(2, "Qty", "Connections Qty"),
      Text(1, "Send Email", "HTTP Server Send Email"),
      Text(2, "To", "HTTP Server Send Email To", kExampleRecipients),
      Text(2, "Subject", "HTTP Server Send Email Subject", "Quellor Vadoze IP Address and Port"),
  };
}

// Mirrors the interval and schedule rows of FtpUpload under keys of its own. The weekdays end the
// group here, so they need nothing after them, but a row added behind them at level 2 would join
// the schedule.
std::vector<TOptionRow> Picture() {
  return Concat({
      {
          Group("Picture", "Picture"),
          Check(1, "Enable", "Enable Picture", "False")
              .On("InspectorOptionsItems8Items0ItemChanged"),
          Dialog(1, "Target Folder", "Picture Target Folder", "", "wwDBComboDlgLocallyFile"),
          Text(1, "File name", "Picture FileName", "vz.jpg"),
          Check(1, "Interval", "Picture Interval", "True"),
          Spin(2, "Value", "Picture Value", "60", "wwDBSpinEditLocallyValue")
              .Limits(0, 59)
              .On("InspectorOptionsItems8Items3Items0ItemChanged"),
          Pick(2, "Period", "Picture Period", "seconds", kPeriods)
              .OnlyListed()
              .On("InspectorOptionsItems8Items3Items1ItemChanged"),
          Check(1, "Enable Save number", "Enable Save number", "False"),
          Check(2, "Direct Save Order", "Direct Save Order", "False"),
          Spin(2, "Save number", "Picture  Save Last", "5", "wwDBSpinEditLocallySaveLast")
              .Limits(1, 9999),
          Check(1, "Schedule", "Picture Schedule", "False"),
          Time(2, "From", "Picture Schedule From", "9:00:00",
               "wwTimePickerLocallyRestrictCaptuningFrom"),
          Time(2, "To", "Picture Schedule To", "17:00:00",
               "wwTimePickerLocallyRestrictCaptuningTo"),
      },
      Weekdays("Picture"),
  });
}

// The caption and the key of the group differ in one letter's case, "Motion Detection" against
// "Motion detection", and lookups need the second. Each action is a level 2 switch with its
// settings at level 3, so a new setting goes directly under its action. The bound 1E20 for the
// minutes between messages amounts to no upper limit in practice.
std::vector<TOptionRow> MotionDetection() {
  return {
      Group("Motion Detection", "Motion detection").Hidden(),
      Check(1, "Enable", "Enable motion detection", "False")
          .On("InspectorOptionsItems9Items0ItemChanged"),
      Spin(1, "Sensitivity %", "Motion detection Sensibility", "20",
           "wwDBSpinEditMotionSensibility")
          .Limits(1, 100),
      Spin(1, "Starting Delay (min)", "Starting Delay", "0", "wwDBSpinEditStartingDelay"),
      Text(1, "Actions", "Actions motion detection"),
      Check(2, "FTP Upload", "Motion detection Upload to FTP", "False"),
      Check(2, "Picture", "Motion detection Picture", "False"),
      Check(2, "Capture video", "Motion detection Capture video", "False"),
      Dialog(3, "Target folder", "Motion detection Target folder", "", "wwDBComboDlgMotion"),
      Spin(3, "Frame Rate", "Frame Rate", "10", "wwDBSpinEditFrameRate").Limits(1, 30),
      Check(3, "Capture Audio", "Capture Audio", "False"),
      Spin(3, "( sec)", "Motion detection Capture video (sec)", "5", "wwDBSpinEditMotionValue")
          .Limits(1, 9999),
      Check(2, "Send Email", "Send Email motion detection", "False"),
      Text(3, "To", "Recipient motion detection", kExampleRecipients),
      Text(3, "Subject", "Subject motion detection", "Quellor Vadoze Alarm"),
      Text(3, "Body", "Message motion detection"),
      Spin(3, "One message during N minutes", "One message during N minutes", "5",
           "wwDBSpinEditMessagePerMin")
          .Limits(1, 1E20),
      Check(3, "Attachment", "Send Email Attachment", "True"),
      Check(2, "Play Sound", "Play Sound motion detection", "False")
          .On("InspectorOptionsItems8Items5Items4ItemChanged"),
      Dialog(3, "File name", "Play Sound File name", "dog.wav", "wwDBComboDlgSoundName"),
      Check(2, "Launch a Program", "Launch Program motion detection", "False"),
      Dialog(3, "File name", "Launch Program File name", "", "wwDBComboDlgLaunch"),
  };
}

// Makes the effect rows of the live picture (options tree) or of the album picture (image
// tree): the same keys and defaults; editors, handlers and design states differ.
class TEffectRows {
 public:
  // The prefix chosen here is the only part of a handler name that differs between the trees; the
  // numbers added to it are the same for both.
  explicit TEffectRows(bool live)
      : FLive(live),
        FHandler(live ? "InspectorOptionsItems10Items" : "InspectorImageEffectsItems0Items") {}

  // Effect 16 gives "InspectorOptionsItems10Items16ItemChanged" in the live tree, the method that
  // the effects button of the tool bar also calls, and
  // "InspectorImageEffectsItems0Items16ItemChanged" in the album tree.
  std::string On(int effect) const { return FHandler + std::to_string(effect) + "ItemChanged"; }
  // Effect 3 with child 0, the rotation angle, gives
  // "InspectorOptionsItems10Items3Items0ItemChanged" in the live tree. Children count from 0 in
  // the order of the rows under the effect.
  std::string OnChild(int effect, int child) const {
    return FHandler + std::to_string(effect) + "Items" + std::to_string(child) + "ItemChanged";
  }
  // Editor control names: the live one first, then the album one.
  std::string Editor(const char* liveName, const char* albumName) const {
    // Both names are passed in full because no single rule leads from one to the other: "Image"
    // comes after "Edit" in the rotation editors but before it in the wave editors.
    return FLive ? liveName : albumName;
  }
  // The index goes into the handler name only. It does not place the row, so "Enable" can stand
  // first in the group with index 16.
  TRow Effect(int index, std::string caption, std::string key) const {
    // The outer On is the refinement of TRow; the inner one is this class's own function that
    // makes the name.
    return Check(1, std::move(caption), std::move(key), "False").On(On(index));
  }
  // An effect whose rows below it the live tree shows open.
  TRow OpenEffect(int index, std::string caption, std::string key) const {
    // The row needs a name of its own, since Open changes it in place and is called for the live
    // tree only.
    TRow row = Effect(index, std::move(caption), std::move(key));
    return FLive ? row.Open() : row;
  }
  // For effects whose first child is a single number, hence child 0 in the handler name. The range
  // is left to the caller, who chains Limits on the returned row.
  TRow Value(int index, std::string key, std::string initial, const char* liveName,
             const char* albumName) const {
    return Spin(2, "Value", std::move(key), std::move(initial), Editor(liveName, albumName))
        .On(OnChild(index, 0));
  }
  bool Live() const { return FLive; }

 private:
  bool FLive;
  std::string FHandler;
};

// The switch of the whole group, the effects that move pixels and the blend.
std::vector<TOptionRow> PlacingEffects(const TEffectRows& rows) {
  // The heading opens in the album tree, while OpenEffect opens single effects in the live tree,
  // so the two trees start out unfolded at different levels.
  TRow group = Group("Image Effects", "Image Effects");
  if (!rows.Live()) group.Open();
  // This list must come first of the three effect lists, as it alone holds the Group row. "Alpha
  // Blend" uses Effect with Open, so it starts open in both trees, unlike "Rotation". Its "Bitmap"
  // row has no handler but still counts as child 1, which is why "Transparent" is child 2.
  return {
      group,
      rows.Effect(16, "Enable", "Enable Image Effects"),
      rows.Effect(0, "Embossed", "Image Effects Embossed"),
      rows.Effect(1, "Horizontally Flipped", "Image Effects Horizontally Flipped"),
      rows.Effect(2, "Vertically Flipped", "Image Effects Vertically Flipped"),
      rows.OpenEffect(3, "Rotation", "Image Effects Rotation"),
      Spin(2, "Angle", "Rotation Angle", "10",
           rows.Editor("wwDBSpinEditRotationAngle", "wwDBSpinEditImageRotationAngle"))
          .Limits(-360, 360, 5)
          .On(rows.OnChild(3, 0)),
      Spin(2, "Center X", "Rotation Center X", "-1",
           rows.Editor("wwDBSpinEditRotationCenterX", "wwDBSpinEditImageRotationCenterX"))
          .Limits(-1, 640)
          .On(rows.OnChild(3, 1)),
      Spin(2, "Center Y", "Rotation Center Y", "-1",
           rows.Editor("wwDBSpinEditRotationCenterY", "wwDBSpinEditImageRotationCenterY"))
          .Limits(-1, 480)
          .On(rows.OnChild(3, 2)),
      rows.Effect(4, "Alpha Blend", "Image Effects Alpha Blend").Open(),
      Spin(2, "Amount", "Alpha Blend Amount", "75",
           rows.Editor("wwDBSpinEditAlphaBlend", "wwDBSpinEditImageAlphaBlend"))
          .Limits(1, 100)
          .On(rows.OnChild(4, 0)),
      Dialog(2, "Bitmap", "Alpha Blend Bitmap", "",
             rows.Editor("wwDBComboDlgAlphaBlend", "wwDBComboDlgImageAlphaBlend")),
      Check(2, "Transparent", "Alpha Blend Transparent", "False").On(rows.OnChild(4, 2)),
  };
}

// The effects that change colours and tones.
std::vector<TOptionRow> ToneEffects(const TEffectRows& rows) {
  // The two colour rows hold their value at level 1 without a switch or a handler. They take up
  // the numbers 5 and 6, so "Contrast" goes on with 7; keep that gap, or the handler names of the
  // later effects no longer fit. "Gray Scale" and "Inverted" have no rows below them and so use
  // Effect.
  return {
      Color(1, "Color", "Image Effects Color", "None",
            rows.Editor("fcColorComboImageEffects", "fcColorComboImageImageEffects")),
      Color(1, "Tint Color", "Image Effects TintColor", "None",
            rows.Editor("fcColorComboImageEffectsTint", "fcColorComboImageImageEffectsTint")),
      rows.OpenEffect(7, "Contrast", "Image Effects Contrast"),
      rows.Value(7, "Contrast Value", "80", "wwDBSpinEditImageEffectsContrast",
                 "wwDBSpinEditImageImageEffectsContrast")
          .Limits(-300, 300),
      rows.Effect(8, "Gray Scale", "Image Effects Gray Scale"),
      rows.Effect(9, "Inverted", "Image Effects Inverted"),
      rows.OpenEffect(10, "Lightness", "Image Effects Lightness"),
      rows.Value(10, "Lightness Value", "60", "wwDBSpinEditImageEffectsLightness",
                 "wwDBSpinEditImageImageEffectsLightness")
          .Limits(-500, 500),
      rows.OpenEffect(11, "Saturation", "Image Effects Saturation"),
      rows.Value(11, "Saturation Value", "500", "wwDBSpinEditImageEffectsSaturation",
                 "wwDBSpinEditImageImageEffectsSaturation")
          .Limits(-1, 10000, 100),
  };
}

// The effects that work on neighbourhoods of pixels, and the wave.
std::vector<TOptionRow> FilterEffects(const TEffectRows& rows) {
  // "Sponge" is the one row whose range depends on the tree: up to 500 live, up to 10 for the
  // album picture, where the default of 10 is already the top. "Wave" has four children, numbered
  // 0 to 3 in row order, so a row put between them shifts the numbers of those after it.
  return {
      rows.OpenEffect(12, "Sharpen", "Image Effects Sharpen"),
      rows.Value(12, "Sharpen Value", "1", "wwDBSpinEditImageEffectsSharpen",
                 "wwDBSpinEditImageImageEffectsSharpen")
          .Limits(0, 500),
      rows.OpenEffect(13, "Sponge", "Image Effects Sponge"),
      rows.Value(13, "Sponge Value", "10", "wwDBSpinEditImageEffectsSponge",
                 "wwDBSpinEditImageImageEffectsSponge")
          .Limits(0, rows.Live() ? 500 : 10),
      rows.OpenEffect(14, "Gaussian Blur", "Image Effects Gaussian Blur"),
      rows.Value(14, "Gaussian Blur Value", "2", "wwDBSpinEditImageEffectsGaussianBlur",
                 "wwDBSpinEditImageImageEffectsGaussianBlur")
          .Limits(0, 10),
      rows.OpenEffect(15, "Wave", "Image Effects Wave"),
      Spin(2, "Ratio", "Wave Ratio", "5",
           rows.Editor("wwDBSpinEditWaveRatio", "wwDBSpinImageEditWaveRatio"))
          .Limits(0, 500)
          .On(rows.OnChild(15, 0)),
      Check(2, "Wrap", "Wave Wrap", "False").On(rows.OnChild(15, 1)),
      Spin(2, "X Div", "Wave X Div", "20",
           rows.Editor("wwDBSpinEditWaveXDiv", "wwDBSpinImageEditWaveXDiv"))
          .Limits(0, 640)
          .On(rows.OnChild(15, 2)),
      Spin(2, "Y Div", "Wave Y Div", "15",
           rows.Editor("wwDBSpinEditWaveYDiv", "wwDBSpinImageEditWaveYDiv"))
          .Limits(0, 480)
          .On(rows.OnChild(15, 3)),
  };
}

// The tone and filter rows start at level 1, so they fall under the "Image Effects" heading only
// because the placing effects come before them. In front of it they would hang under the preceding
// group.
std::vector<TOptionRow> ImageEffects(bool live) {
  const TEffectRows rows(live);
  return Concat({PlacingEffects(rows), ToneEffects(rows), FilterEffects(rows)});
}

// View state that start-up reads and the exit path writes; never shown.
std::vector<TOptionRow> Misc() {
  // The help page recognises this group by its key "Misc" at level 0, since Visible does not count
  // there. Renaming the key would list all of this state in the page.
  std::vector<TOptionRow> rows = {Group("Misc", "Misc").Hidden()};
  // Each key also serves as its caption. Adding a value takes one pair here, and a True or False
  // value must be named in the test below as well to get its list.
  const std::pair<const char*, const char*> values[] = {{"PanelWidth", "320"},
                                                        {"PanelHeight", "240"},
                                                        {"FormWidth", "-1"},
                                                        {"FormHeight", "-1"},
                                                        {"FormLeft", "-1"},
                                                        {"FormTop", "-1"},
                                                        {"FormLeftGamer", "-1"},
                                                        {"FormTopGamer", "-1"},
                                                        {"SplitterLeft", "234"},
                                                        {"PanelInspectorWidth", "234"},
                                                        {"SplitterImageLeft", "230"},
                                                        {"SplitterAlbum", "230"},
                                                        {"BtnHideTag", "1"},
                                                        {"PanelImageWidth", "230"},
                                                        {"VideoOptionsTag", "0"},
                                                        {"BtnImageHideTag", "1"},
                                                        {"OutlookBarActiveButton", "0"},
                                                        {"HTTPServerTag", "0"},
                                                        {"TitleActiveButton", "0"},
                                                        {"IndexIpAddresses", ""},
                                                        {"AlbumPathName", ""},
                                                        {"SelectedPathName", ""},
                                                        {"AlbumSorted", "True"},
                                                        {"AlbumViewStyle", "3"},
                                                        {"DirectCurrNumber", "1"},
                                                        {"ImageCycleChecked", "True"},
                                                        {"lastDirectoryFile", ""},
                                                        {"After Full Screen", "320 x 240"},
                                                        {"CaptionWidthOptions", "142"},
                                                        {"CaptionWidthImage", "140"}};
  for (auto [key, value] : values) {
    // The key is turned into a std::string because comparing two const char pointers would compare
    // addresses, not letters.
    bool flag = std::string(key) == "AlbumSorted" || std::string(key) == "ImageCycleChecked";
    rows.push_back(flag ? Pick(1, key, key, value, {"True", "False"}) : Text(1, key, key, value));
  }
  return rows;
}

// The keys grow from the group's key: "Send Photo Vadoze" leads to "Send Photo Vadoze To", and
// "Send Email Image" to "Send Email Image To". A new group key therefore renames all its rows.
std::vector<TOptionRow> Mail(const std::string& caption, const std::string& key) {
  return {
      Group(caption, key),
      Text(1, "To", key + " To", kExampleRecipients),
      Text(1, "Subject", key + " Subject", "Quellor Vadoze Photo"),
      Text(1, "Body", key + " Body"),
  };
}

// The keys end in or contain "Gamer" because the captions repeat those of other groups: "Always on
// top" is the main window's key in "Preferences", "Always on top Gamer" is this one.
std::vector<TOptionRow> GamerView() {
  return {
      Group("Gamer View", "Gamer View"),
      Check(1, "Enable", "Gamer View Enable", "False")
          .On("InspectorOptionsItems12Items0ItemChanged"),
      Check(1, "Always on top", "Always on top Gamer", "True")
          .On("InspectorOptionsItems12Items3ItemChanged"),
      Check(1, "Enable Text/Time Captions", "Enable Text/Time Captions", "True"),
      Check(1, "Translucent", "Translucent Gamer", "True")
          .On("InspectorOptionsItems12Items1ItemChanged"),
      Spin(2, "Value", "Translucent Gamer Value", "30", "wwDBSpinEditTranslucentGamer")
          .Limits(1, 95),
      Pick(1, "Video Window Size", "Video Window Size Gamer", "176 x 144", kVideoSizes)
          .OnlyListed()
          .On("InspectorOptionsItems12Items2ItemChanged"),
  };
}

std::vector<TOptionRow> ScreenModes() {
  // Each entry holds two texts parted by a tab, such as "Best" and "352 x 288". The default
  // "Current" reads the same on both sides of its tab.
  TRow resolution =
      Pick(1, "Resolution", "Full Screen Size", "Current", {"Current\tCurrent", "Best\t352 x 288"});
  // MapList has no refinement of its own, so it is set through the reference OnlyListed returns,
  // which is the row itself. This has to happen before the list below copies the row.
  resolution.OnlyListed().MapList = true;
  return {
      Group("Screen Modes", "Full Screen"),
      Check(1, "Full Screen Mode", "Full Screen Enable", "False")
          .On("InspectorOptionsItems13Items0ItemChanged"),
      Check(1, "Screen Saver Mode", "Screensaver Mode", "False")
          .Open()
          .On("InspectorOptionsItems13Items2ItemChanged"),
      Spin(2, "(min)", "Screensaver Mode Min", "15", "wwDBSpinEditScreensaver")
          .Limits(1, 9999)
          .Digits(4),
      resolution,
  };
}

}  // namespace

// The order of the calls is the order of the tree and of the help page. E-mail and dial-up
// settings must stay behind GeneralPreferences, whose group they continue; the other parts begin
// with a Group and can move as a whole.
const std::vector<TOptionRow>& OptionsCatalogue() {
  // Built once, at the first call, and kept until the program ends, so references to rows and
  // their texts stay valid. The language makes this first construction safe between threads.
  static const std::vector<TOptionRow> rows = Concat({
      VideoDevice(),
      GeneralPreferences(),
      EmailSettings(),
      DialUpSettings(),
      Caption("Text", "text", "Quellor Software", "30"),
      Caption("Time", "time", "Quellor VadOze", "190"),
      Watermark(),
      FtpUpload(),
      HttpServer(),
      Picture(),
      MotionDetection(),
      ImageEffects(true),
      Misc(),
      Mail("Send Photo", "Send Photo Vadoze"),
      GamerView(),
      ScreenModes(),
  });
  return rows;
}

// The effect keys are the same as in OptionsCatalogue, so a key alone does not tell which tree is
// meant; pass the right catalogue along with it.
const std::vector<TOptionRow>& ImageEffectsCatalogue() {
  static const std::vector<TOptionRow> rows = Concat({
      ImageEffects(false),
      Mail("Send Email", "Send Email Image"),
  });
  return rows;
}

// Walks the rows in order and returns the default of the first whose key equals Key, with case and
// blanks counting. An unknown key gives an empty string, the same answer as for a row without a
// design value such as "FTPServer", so the result cannot tell the two apart. The reference points
// into the catalogue passed in: fine for the two static ones, but one from a temporary vector
// would dangle.
const std::string& DesignValueOf(const std::vector<TOptionRow>& Catalogue, const std::string& Key) {
  // Static, so that the reference returned for an unknown key outlives the call.
  static const std::string none;
  for (const TOptionRow& row : Catalogue)
    if (row.TagString == Key) return row.Default;
  return none;
}
