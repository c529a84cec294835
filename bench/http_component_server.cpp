// Serves one 1280 x 720 JPEG of the test pattern from the HTTP server component on a loopback
// port until SIGTERM or SIGINT, the way the picture server hands out its cached picture
// (shared bytes, no copy). bench/http_load.sh loads it against another web server serving the
// same file, which this program writes first.
//
// Usage: http_component_server <port> <file to write the JPEG to> [whole connection cap]
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "framework/Bitmap.h"
#include "platform/IdHTTPServer.h"
#include "platform/JPEGImage.h"
#include "tests/pipeline/TestPatternBitmap.h"

namespace {

std::shared_ptr<const std::string> TestPatternJpeg() {
  TBitmap frame;
  FillTestPattern(frame, 1280, 720, 7);
  TJPEGImage jpeg;
  jpeg.Assign(&frame);
  TMemoryStream stream;
  jpeg.SaveToStream(&stream);
  return std::make_shared<const std::string>(reinterpret_cast<const char*>(stream.Memory()),
                                             static_cast<size_t>(stream.Size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s <port> <jpeg file> [connection cap]\n", argv[0]);
    return 2;
  }
  const auto picture = TestPatternJpeg();
  std::ofstream(argv[2], std::ios::binary) << *picture;

  // The signals are taken by sigwait below, not by a handler.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  TIdHTTPServer server(nullptr);
  server.Bindings = {{"127.0.0.1", std::atoi(argv[1])}};
  server.ServerSoftware = "VadOze";
  // The load runs more connections from one address than a viewer would open.
  server.MaxConnectionsPerIP = server.MaxConnections = argc == 4 ? std::atoi(argv[3]) : 1024;
  server.OnCommandGet = [&](TIdPeerThread*, TIdHTTPRequestInfo*, TIdHTTPResponseInfo* Answer) {
    Answer->ContentType = "image/jpeg";
    Answer->ContentBytes = picture;
  };
  server.SetActive(true);
  std::printf("serving %zu bytes on 127.0.0.1:%d\n", picture->size(), server.Bindings[0].Port);
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stop, &signal);
  server.SetActive(false);
  return 0;
}
