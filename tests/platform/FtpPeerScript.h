#pragma once
// An FTP server for the tests, run by TPythonPeer with the arguments home folder, command log,
// port (0: a free one), mode and, optionally, a read limit: one account ("cam", "secret") on
// the home folder; every command it hears goes to the log, one a line; NLST expands name
// patterns. With a read limit (bytes a second) it reads uploads no faster, and queues little
// beyond what it has read, as a slow uplink does.
//
// Modes: "good"; "refuse-cwd"; "530" (a two-line refusal of USER); "230" (logged in on USER);
// "pasv-other" (the PASV reply names 127.0.0.2); "drop-stor" (the connection closes at STOR);
// "garbage" (a greeting without a reply code); "drop-greet" (closes instead of greeting);
// "huge-nlst" (a name pattern lists 40 MB of names); "truncate" (keeps half of each upload and
// answers 226 all the same); "no-size" (knows no SIZE). A mode may end in " size=REPLY": SIZE
// is answered with REPLY, its "|" standing for a line break and "{}" for the file's true size
// ("truncate size=213 abc").
inline const char* const kFtpPeerScript = R"(
import fnmatch, os, socket, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import BufferedIteratorProducer, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer
root, log, port, behaviour = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
behaviour, _, size_reply = behaviour.partition(" size=")
limit = int(sys.argv[5]) if len(sys.argv) > 5 else 0
authorizer = DummyAuthorizer()
authorizer.add_user("cam", "secret", root, perm="elradfmwMT")
class Handler(FTPHandler):
    def handle(self):
        if behaviour == "drop-greet":
            self.close()
        elif behaviour == "garbage":
            self.push("abc no reply code\r\n")
        else:
            super().handle()
    def pre_process_command(self, line, cmd, arg):
        with open(log, "a") as f:
            f.write(line + "\n")
        return super().pre_process_command(line, cmd, arg)
    def respond(self, resp, *args, **kwargs):
        if behaviour == "pasv-other" and resp.startswith("227"):
            resp = resp.replace("(127,0,0,1,", "(127,0,0,2,")
        super().respond(resp, *args, **kwargs)
    def ftp_USER(self, line):
        if behaviour == "530":
            self.respond("530-Access is denied.\r\n530 User cannot log in.")
        elif behaviour == "230":
            self.username = line
            self.handle_auth_success(self.authorizer.get_home_dir(line), "", "Logged in.")
        else:
            super().ftp_USER(line)
    def ftp_CWD(self, path):
        if behaviour == "refuse-cwd":
            self.respond("550 No such folder.")
        else:
            return super().ftp_CWD(path)
    def ftp_STOR(self, file, *args, **kwargs):
        if behaviour == "drop-stor":
            self.close()
        else:
            return super().ftp_STOR(file, *args, **kwargs)
    def on_file_received(self, file):
        if behaviour == "truncate":
            with open(file, "r+b") as f:
                f.truncate(os.path.getsize(file) // 2)
    def ftp_SIZE(self, path):
        if behaviour == "no-size":
            self.respond("502 Command not implemented.")
        elif size_reply:
            size = os.path.getsize(path) if os.path.isfile(path) else 0
            self.respond(size_reply.replace("|", "\r\n").replace("{}", str(size)))
        else:
            return super().ftp_SIZE(path)
    def ftp_NLST(self, path):
        folder, pattern = os.path.split(path)
        if not any(c in pattern for c in "*?["):
            return super().ftp_NLST(path)
        if behaviour == "huge-nlst":
            block = "".join("vz%08d.jpg\r\n" % i for i in range(74899)).encode()  # 1 MB
            producer = BufferedIteratorProducer(iter([block] * 40))
            self.push_dtp_data(producer, isproducer=True, cmd="NLST")
            return path
        names = sorted(n for n in os.listdir(folder) if fnmatch.fnmatch(n, pattern))
        self.push_dtp_data("".join(n + "\r\n" for n in names).encode(), cmd="NLST")
        return path
Handler.authorizer = authorizer
Handler.auth_failed_timeout = 0
class SlowReader(ThrottledDTPHandler):
    # A small chunk, then a pause as long as the chunk takes at the limit: an even trickle.
    # The library's own throttle reads a second's worth at once and then stops reading for up
    # to two seconds, which a loaded machine stretches past a client's read time-out.
    ac_in_buffer_size = 8192
    def __init__(self, sock, cmd_channel):
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 65536)
        super().__init__(sock, cmd_channel)
    def _throttle_bandwidth(self, len_chunk, max_speed):
        if not len_chunk:  # the end of the upload; the channel is closing
            return
        def unsleep():
            self.add_channel(events=self.ioloop.READ)
        self.del_channel()
        self._cancel_throttler()
        self._throttler = self.ioloop.call_later(
            len_chunk / max_speed, unsleep, _errback=self.handle_error)
if limit:
    SlowReader.read_limit = limit
    Handler.dtp_handler = SlowReader
server = FTPServer(("127.0.0.1", port), Handler)
print(server.socket.getsockname()[1])
server.serve_forever()
)";
