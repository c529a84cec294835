#pragma once
// The mail server the network tests talk to (python3-aiosmtpd), run through TPythonPeer with
// the folder it writes into as its argument.

// A mail server that accepts the login "cam" / "secret" and refuses recipients at
// refused.example. A recipient at drop.example makes it close the connection once the message
// has come; one at stall.example makes it stop reading before DATA; one at slow.example makes it
// read about 160 KB a second from then on. For each message it writes
// a folder "mail<n>" with what a mail reader makes of it: the envelope, the decoded headers,
// the text of the body and every attachment's decoded bytes (under its file name), besides the
// message as it came. Each login attempt adds a line to "auth".
inline const char* const kSmtpServer = R"(
import asyncio, email, email.policy, os, socket, sys
from aiosmtpd.smtp import SMTP, AuthResult
out = sys.argv[1]
def authenticate(server, session, envelope, mechanism, data):
    ok = data.login == b"cam" and data.password == b"secret"
    with open(os.path.join(out, "auth"), "a") as f:
        f.write("%s %s %s %s\n" % (mechanism, data.login.decode(), data.password.decode(), ok))
    return AuthResult(success=ok, handled=False)
async def throttle(transport):
    # Ten times a second the reader takes what a small receive buffer holds.
    transport.get_extra_info("socket").setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 8192)
    while not transport.is_closing():
        transport.pause_reading()
        await asyncio.sleep(0.1)
        transport.resume_reading()
        await asyncio.sleep(0.005)
class Handler:
    count = 0
    async def handle_RCPT(self, server, session, envelope, address, options):
        if address.endswith("@refused.example"):
            return "550 No such user here"
        if address.endswith("@stall.example"):
            server.transport.pause_reading()
        if address.endswith("@slow.example"):
            asyncio.get_running_loop().create_task(throttle(server.transport))
        envelope.rcpt_tos.append(address)
        return "250 OK"
    async def handle_DATA(self, server, session, envelope):
        if any(a.endswith("@drop.example") for a in envelope.rcpt_tos):
            server.transport.abort()
            return "421 Closing"
        Handler.count += 1
        folder = os.path.join(out, "mail%d" % Handler.count)
        os.mkdir(folder)
        message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        with open(os.path.join(folder, "raw"), "wb") as f:
            f.write(envelope.original_content)
        with open(os.path.join(folder, "envelope"), "w") as f:
            f.write("\n".join([envelope.mail_from] + envelope.rcpt_tos) + "\n")
        with open(os.path.join(folder, "headers"), "w") as f:
            for name in ["From", "Reply-To", "To", "Cc", "Bcc", "Subject", "X-Mailer", "Date"]:
                if message[name] is not None:
                    f.write("%s: %s\n" % (name, message[name]))
        for part in message.walk():
            if part.is_attachment():
                with open(os.path.join(folder, "attachment-" + part.get_filename()), "wb") as f:
                    f.write(part.get_payload(decode=True))
                with open(os.path.join(folder, "types"), "a") as f:
                    f.write(part.get_content_type() + "\n")
            elif part.get_content_type() == "text/plain":
                with open(os.path.join(folder, "body"), "w") as f:
                    f.write(part.get_content().replace("\r\n", "\n"))
        return "250 Message accepted"
async def main():
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(Handler(), authenticator=authenticate, auth_require_tls=False),
        "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1])
    await server.serve_forever()
asyncio.run(main())
)";
