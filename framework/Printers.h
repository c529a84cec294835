#pragma once
// The printer: one print job at a time on the default printer, or on a PDF file chosen in its
// place. The job's canvas draws into a page of printer dots (white at the start of each page)
// covering the printable area; a page goes to the printer when the next one begins or the job
// ends. The sheet is chosen by paper code (1 letter, 5 legal, 9 A4, ... as printer drivers
// number them) and orientation.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/Canvas.h"
#include "framework/Exceptions.h"

FW_EXCEPTION(EPrinter, Exception)

struct TPrinterDevice;

enum TPrinterOrientation { poPortrait, poLandscape };

class TPrinter : public TObject {
  FW_CLASS(TPrinter, TObject)
 public:
  TPrinter();
  ~TPrinter() override;

  // Starts a job; raises EPrinter when one is running or the printer cannot take it (no
  // printer, an output file that cannot be written), naming the printer.
  void BeginDoc();
  // Sends the page and ends the job; raises EPrinter without a job. The job is over even when
  // sending fails.
  void EndDoc();
  // Sends the page and starts a blank one; raises EPrinter without a job.
  void NewPage();
  // Ends the job without printing the page; raises EPrinter without a job.
  void Abort();
  bool Printing() const { return FPrinting; }
  bool Aborted() const { return FAborted; }
  // The page being drawn, counting from 1 at BeginDoc.
  int PageNumber() const { return FPageNumber; }

  // The job's name, as print queues list it; taken at BeginDoc.
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }

  // The page of the running job (an unbound canvas between jobs).
  TCanvas* Canvas() { return FCanvas.get(); }
  // The printable area in printer dots, and the printer's dots per inch.
  int PageWidth() const;
  int PageHeight() const;
  int PixelsPerInchX() const;
  int PixelsPerInchY() const;
  // The whole sheet in printer dots, and where on it the printable area begins.
  int PhysicalPageWidth() const;
  int PhysicalPageHeight() const;
  int PageOffsetX() const;
  int PageOffsetY() const;

  // The sheet's paper code; setting a code the printer does not know changes nothing and
  // answers false. Neither may change while a job runs (EPrinter).
  int PaperSize() const;
  bool SetPaperSize(int Code);
  TPrinterOrientation Orientation() const;
  void SetOrientation(TPrinterOrientation Value);

  // Where jobs go: the PDF file chosen, else the default printer's name; empty when no
  // printer is configured and no file chosen.
  std::string DeviceName() const;
  bool HasDevice() const { return !DeviceName().empty(); }

  // Sends the jobs from now on to a PDF file at DotsPerInch in place of the default printer;
  // an empty name goes back to the default printer. The PDF printer leaves OffsetInches
  // unprinted at each edge, as a real printer leaves its own border (a negative value keeps
  // the PDF writer's default). Raises EPrinter while a job runs.
  void SelectPdfPrinter(const std::string& FileName, int DotsPerInch, double OffsetInches = -1);

 private:
  friend struct TPrinterAccess;
  void CheckPrinting(bool Value) const;
  void StartPage();
  void SendPage();
  void FinishJob();

  std::unique_ptr<TPrinterDevice> FDevice;
  std::unique_ptr<TCanvas> FCanvas;
  std::vector<uint8_t> FPage;
  std::string FTitle;
  bool FPrinting = false;
  bool FAborted = false;
  int FPageNumber = 0;
};

// The program's printer, created on first use.
TPrinter* Printer();
