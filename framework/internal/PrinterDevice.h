#pragma once
// The Qt printer behind the framework's printer, for the print and page-setup dialogs.

class QPrinter;
class TPrinter;

struct TPrinterAccess {
  static QPrinter& Device(TPrinter* Printer);
};
