# Serves a folder over FTP on 127.0.0.1 for the client's tests: prints the
# port, then answers until it is ended. Modes: "explicit" turns to TLS on
# AUTH TLS and refuses the login before it; "implicit" speaks TLS from the
# first byte; "plain" offers no TLS at all. Each command verb is appended to
# the log file (with its argument for CWD, NLST, RETR, SIZE, TYPE and USER), a password as
# "PASS clear" or "PASS protected". The account is
# "account" / "secret". SIZE answers the sizes of SIZES for those names
# (files that do not exist: their RETR fails; "short.cab" is announced
# larger than it is); NLST lists them too where they match. MLSD lists a
# folder with each entry's type and size, after the folder's own and its
# parent's entries; a file EXTRA in a folder is not listed, its bytes are
# added to the folder's MLSD listing as they stand.
import fnmatch
import os
import socket
import socketserver
import ssl
import sys

folder, certificate, key, mode, log = sys.argv[1:6]
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
EXTRA = ".listing-extra"
SIZES = {"largest.cab": 2 ** 32 - 1, "over.cab": 2 ** 32, "huge.cab": 5 * 1024 ** 3, "short.cab": 200000}


def note(text):
    with open(log, "a") as file:
        file.write(text + "\n")


class Session(socketserver.BaseRequestHandler):
    def handle(self):
        self.sock = self.request
        self.secure = mode == "implicit"
        if self.secure:
            self.sock = context.wrap_socket(self.sock, server_side=True)
        self.buffer = b""
        self.logged = False
        self.protected = False
        self.cwd = "/"
        self.listener = None
        self.reply("220 ready")
        while True:
            line = self.read_line()
            if line is None:
                return
            verb, _, argument = line.partition(" ")
            verb = verb.upper()
            if verb == "PASS":
                note("PASS " + ("protected" if self.secure else "clear"))
            else:
                note(verb + (" " + argument if verb in ("CWD", "NLST", "RETR", "SIZE", "TYPE", "USER") else ""))
            handler = getattr(self, "do_" + verb, None)
            if handler is None:
                self.reply("502 not implemented")
            elif handler(argument) == "end":
                return

    def read_line(self):
        while b"\r\n" not in self.buffer:
            data = self.sock.recv(1024)
            if not data:
                return None
            self.buffer += data
        line, self.buffer = self.buffer.split(b"\r\n", 1)
        return line.decode("latin-1")

    def reply(self, text):
        self.sock.sendall((text + "\r\n").encode("latin-1"))

    def local(self, name):
        path = os.path.normpath(os.path.join(self.cwd, name))
        return path, os.path.join(folder, path.lstrip("/"))

    def do_AUTH(self, argument):
        if mode == "plain" or argument.upper() != "TLS":
            return self.reply("502 no TLS here")
        self.reply("234 go ahead")
        self.sock = context.wrap_socket(self.sock, server_side=True)
        self.secure = True

    def do_USER(self, argument):
        if mode == "explicit" and not self.secure:
            return self.reply("530 TLS first")
        self.reply("331 password")

    def do_PASS(self, argument):
        self.logged = argument == "secret"
        self.reply("230 in" if self.logged else "530 refused")

    def do_PBSZ(self, argument):
        self.reply("200 ok")

    def do_PROT(self, argument):
        self.protected = argument.upper() == "P"
        self.reply("200 ok")

    def do_PWD(self, argument):
        self.reply('257 "%s"' % self.cwd)

    def do_CWD(self, argument):
        path, local = self.local(argument)
        if not self.logged or not os.path.isdir(local):
            return self.reply("550 no such folder")
        self.cwd = path
        self.reply("250 ok")

    def do_TYPE(self, argument):
        self.reply("200 ok")

    def open_listener(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.listener.settimeout(5)
        return self.listener.getsockname()[1]

    def do_EPSV(self, argument):
        self.reply("229 passive (|||%d|)" % self.open_listener())

    def do_PASV(self, argument):
        port = self.open_listener()
        self.reply("227 passive (127,0,0,1,%d,%d)" % (port >> 8, port & 255))

    def do_SIZE(self, argument):
        _, local = self.local(argument)
        name = os.path.basename(argument)
        if name in SIZES:
            return self.reply("213 %d" % SIZES[name])
        if not self.logged or not os.path.isfile(local):
            return self.reply("550 no such file")
        self.reply("213 %d" % os.path.getsize(local))

    def send_data(self, payload):
        self.reply("150 sending")
        data, _ = self.listener.accept()
        self.listener.close()
        self.listener = None
        if self.protected:
            data = context.wrap_socket(data, server_side=True)
        data.sendall(payload)
        if self.protected:
            try:
                data = data.unwrap()
            except (OSError, ssl.SSLError):
                pass
        data.close()
        self.reply("226 done")

    def do_RETR(self, argument):
        _, local = self.local(argument)
        if not self.logged or not os.path.isfile(local) or self.listener is None:
            return self.reply("550 no such file")
        with open(local, "rb") as file:
            self.send_data(file.read())

    def do_NLST(self, argument):
        _, local = self.local(os.path.dirname(argument) or ".")
        if not self.logged or not os.path.isdir(local) or self.listener is None:
            return self.reply("550 no such folder")
        pattern = os.path.basename(argument) or "*"
        # "." and ".." match as they do on servers that glob NLST's argument.
        candidates = os.listdir(local) + [".", ".."] + list(SIZES)
        names = [name for name in candidates if fnmatch.fnmatchcase(name, pattern)]
        if not names:
            return self.reply("550 no files")
        self.send_data("".join(name + "\r\n" for name in sorted(set(names))).encode("latin-1"))

    def do_MLSD(self, argument):
        _, local = self.local(argument or ".")
        if not self.logged or not os.path.isdir(local) or self.listener is None:
            return self.reply("550 no such folder")
        lines = ["type=cdir; .", "type=pdir; .."]
        for name in sorted(set(os.listdir(local)) - {EXTRA}):
            path = os.path.join(local, name)
            if os.path.isdir(path):
                lines.append("type=dir;modify=20260101000000; " + name)
            else:
                lines.append("size=%d;type=file;modify=20260101000000; %s" % (os.path.getsize(path), name))
        payload = "".join(line + "\r\n" for line in lines).encode("latin-1")
        if os.path.isfile(os.path.join(local, EXTRA)):
            with open(os.path.join(local, EXTRA), "rb") as file:
                payload += file.read()
        self.send_data(payload)

    def do_QUIT(self, argument):
        self.reply("221 bye")
        return "end"


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


server = Server(("127.0.0.1", 0), Session)
print(server.server_address[1], flush=True)
server.serve_forever()
