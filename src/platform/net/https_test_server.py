#!/usr/bin/python3
# A loopback HTTPS server for tests: serves the files of a folder with their lengths, answers
# 404 for the rest, "/stall/<name>" announces a body it never sends and "/redirect/<n>/<name>"
# reaches "/<name>" after n redirects; POSTs are kept for the test to read (do_POST). Prints its
# port.
import http.server, os, ssl, sys, time

root, cert, key = sys.argv[1], sys.argv[2], sys.argv[3]

class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        path = self.path.split('?', 1)[0].split('#', 1)[0]
        if path.startswith('/stall/'):
            self.send_response(200)
            self.send_header('Content-Length', '1000')
            self.end_headers()
            self.wfile.write(b'x' * 10)
            self.wfile.flush()
            time.sleep(120)
            return
        if path.startswith('/redirect/'):
            count, rest = path[len('/redirect/'):].split('/', 1)
            self.send_response(302)
            self.send_header('Location', '/redirect/%d/%s' % (int(count) - 1, rest)
                             if int(count) > 1 else '/' + rest)
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        from urllib.parse import unquote
        file = os.path.realpath(os.path.join(root, unquote(path).lstrip('/')))
        if not file.startswith(os.path.realpath(root) + os.sep) or not os.path.isfile(file):
            body = b'not here'
            self.send_response(404)
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        size = os.path.getsize(file)
        self.send_response(200)
        self.send_header('Content-Length', str(size))
        self.end_headers()
        with open(file, 'rb') as f:
            while True:
                chunk = f.read(1 << 20)
                if not chunk:
                    break
                self.wfile.write(chunk)

    # A POST is kept as "post.path", "post.type" and "post.body" in the root, and answered with
    # the root's "post.answer" (404 without it); "/stall/..." never answers.
    def do_POST(self):
        length = int(self.headers.get('Content-Length', '0'))
        body = self.rfile.read(length)
        if self.path.startswith('/stall/'):
            time.sleep(120)
            return
        for name, data in (('post.path', self.path.encode()),
                           ('post.type', (self.headers.get('Content-Type') or '').encode()),
                           ('post.body', body)):
            with open(os.path.join(root, name), 'wb') as f:
                f.write(data)
        answer = os.path.join(root, 'post.answer')
        data = open(answer, 'rb').read() if os.path.isfile(answer) else b'not here'
        self.send_response(200 if os.path.isfile(answer) else 404)
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        self.wfile.write(data)

server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
