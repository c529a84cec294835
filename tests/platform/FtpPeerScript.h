#pragma once
// An FTP server for the tests, run by TPythonPeer with the arguments home folder, command log,
// port (0: a free one) and mode: one account ("cam", "secret") on the home folder; every
// command it hears goes to the log, one a line; NLST expands name patterns.
//
// Modes: "good"; "refuse-cwd"; "530" (a two-line refusal of USER); "230" (logged in on USER);
// "pasv-other" (the PASV reply names 127.0.0.2); "drop-stor" (the connection closes at STOR);
// "garbage" (a greeting without a reply code); "drop-greet" (closes instead of greeting);
// "slow" (reads uploads at 160 KB/s).
inline const char* const kUploadServer = R"(
import fnmatch, os, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer
root, log, port, mode = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
authorizer = DummyAuthorizer()
authorizer.add_user("cam", "secret", root, perm="elradfmwMT")
class Handler(FTPHandler):
    def handle(self):
        if mode == "drop-greet":
            self.close()
        elif mode == "garbage":
            self.push("abc no reply code\r\n")
        else:
            super().handle()
    def pre_process_command(self, line, cmd, arg):
        with open(log, "a") as f:
            f.write(line + "\n")
        return super().pre_process_command(line, cmd, arg)
    def respond(self, resp, logfun=None):
        if mode == "pasv-other" and resp.startswith("227"):
            resp = resp.replace("(127,0,0,1,", "(127,0,0,2,")
        super().respond(resp)
    def ftp_USER(self, line):
        if mode == "530":
            self.respond("530-Access is denied.\r\n530 User cannot log in.")
        elif mode == "230":
            self.username = line
            self.handle_auth_success(self.authorizer.get_home_dir(line), "", "Logged in.")
        else:
            super().ftp_USER(line)
    def ftp_CWD(self, path):
        if mode == "refuse-cwd":
            self.respond("550 No such folder.")
        else:
            return super().ftp_CWD(path)
    def ftp_STOR(self, file, mode_="w"):
        if mode == "drop-stor":
            self.close()
        else:
            return super().ftp_STOR(file, mode_)
    def ftp_NLST(self, path):
        folder, pattern = os.path.split(path)
        if not any(c in pattern for c in "*?["):
            return super().ftp_NLST(path)
        names = sorted(n for n in os.listdir(folder) if fnmatch.fnmatch(n, pattern))
        self.push_dtp_data("".join(n + "\r\n" for n in names).encode(), cmd="NLST")
        return path
Handler.authorizer = authorizer
Handler.auth_failed_timeout = 0
Handler.permit_foreign_addresses = True
if mode == "slow":
    ThrottledDTPHandler.read_limit = 160 * 1024
    Handler.dtp_handler = ThrottledDTPHandler
server = FTPServer(("127.0.0.1", port), Handler)
print(server.socket.getsockname()[1])
server.serve_forever()
)";
