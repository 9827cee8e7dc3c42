# Serves a folder over HTTPS on 127.0.0.1 for the download tests: prints the
# port, then answers until it is ended. A path under "/slow/" names the same
# file, sent in blocks of 4096 bytes 10 ms apart, its last block held 200 ms.
import functools
import http.server
import os
import ssl
import sys
import time

folder, certificate, key = sys.argv[1:4]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        if not self.path.startswith("/slow/"):
            return super().do_GET()
        path = os.path.join(folder, self.path[len("/slow/"):])
        if not os.path.isfile(path):
            return self.send_error(404)
        with open(path, "rb") as file:
            data = file.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        blocks = [data[i:i + 4096] for i in range(0, len(data), 4096)]
        try:
            for block in blocks[:-1]:
                self.wfile.write(block)
                self.wfile.flush()
                time.sleep(0.01)
            time.sleep(0.2)
            self.wfile.write(blocks[-1] if blocks else b"")
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass


handler = functools.partial(QuietHandler, directory=folder)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
