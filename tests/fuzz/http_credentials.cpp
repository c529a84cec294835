// The picture server's credential check over any Authorization header and any query. The first
// line of the input is the header's value, the rest the query's pieces as the server hands them
// over, decoded and split at "&". A Basic pair read from the header goes through base64 and
// back unchanged, and a request passes for the pair it carries, either way.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/SysUtils.h"
#include "pipeline/core/HttpRequestChecks.h"
#include "platform/Base64.h"
#include "platform/IdHTTPServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view input(reinterpret_cast<const char*>(Data), Size);
  const size_t lineEnd = input.find('\n');
  TIdHTTPRequestInfo request;
  ReadBasicCredentials(input.substr(0, lineEnd), request);
  if (lineEnd != std::string_view::npos) {
    std::string_view query = input.substr(lineEnd + 1);
    for (size_t end; (end = query.find('&')) != std::string_view::npos;
         query.remove_prefix(end + 1))
      request.Params.Add(std::string(query.substr(0, end)));
    request.Params.Add(std::string(query));
  }

  if (!CredentialsPass(request, Trim(request.Params.Values("n")), Trim(request.Params.Values("p"))))
    std::abort();
  if (request.AuthExists) {
    if (request.AuthUsername.find(':') != std::string::npos) std::abort();
    TIdHTTPRequestInfo again;
    ReadBasicCredentials("Basic " + EncodeBase64(request.AuthUsername + ":" + request.AuthPassword),
                         again);
    if (!again.AuthExists || again.AuthUsername != request.AuthUsername ||
        again.AuthPassword != request.AuthPassword)
      std::abort();
    if (!CredentialsPass(request, request.AuthUsername, request.AuthPassword)) std::abort();
  }
  return 0;
}
