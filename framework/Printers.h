#pragma once
// The printer: one print job at a time on the default printer, or on a PDF file chosen in its
// place. The job's canvas draws into a page of printer dots (white at the start of the job);
// the page goes to the printer when the job ends.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/Canvas.h"
#include "framework/Exceptions.h"

FW_EXCEPTION(EPrinter, Exception)

struct TPrinterDevice;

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
  // Ends the job without printing the page; raises EPrinter without a job.
  void Abort();
  bool Printing() const { return FPrinting; }
  bool Aborted() const { return FAborted; }

  // The page of the running job (an unbound canvas between jobs).
  TCanvas* Canvas() { return FCanvas.get(); }
  // The printable area in printer dots, and the printer's dots per inch.
  int PageWidth() const;
  int PageHeight() const;
  int PixelsPerInchX() const;
  int PixelsPerInchY() const;

  // Where jobs go: the PDF file chosen, else the default printer's name; empty when no
  // printer is configured and no file chosen.
  std::string DeviceName() const;
  bool HasDevice() const { return !DeviceName().empty(); }

  // Sends the jobs from now on to a PDF file at DotsPerInch in place of the default printer;
  // an empty name goes back to the default printer. Raises EPrinter while a job runs.
  void SelectPdfPrinter(const std::string& FileName, int DotsPerInch);

 private:
  void CheckPrinting(bool Value) const;
  void FinishJob();

  std::unique_ptr<TPrinterDevice> FDevice;
  std::unique_ptr<TCanvas> FCanvas;
  std::vector<uint8_t> FPage;
  bool FPrinting = false;
  bool FAborted = false;
};

// The program's printer, created on first use.
TPrinter* Printer();
