#!/usr/bin/env python3
"""Loopback HTTPS server for the updater tests.

Usage: https_server.py ROOT CERT KEY. Binds 127.0.0.1 on a free port and prints the port on the
first line of standard output. Each request is answered from ROOT/routes.json (read afresh every
time) and logged as one JSON line to ROOT/requests.log.
"""
import http.server
import json
import os
import ssl
import sys
import time


def main():
    root, cert, key = sys.argv[1:4]

    class Handler(http.server.BaseHTTPRequestHandler):
        # HTTP/1.0: the connection closes after each reply, so a body needs no length.
        protocol_version = "HTTP/1.0"

        def log_message(self, *args):
            pass

        def do_GET(self):
            with open(os.path.join(root, "requests.log"), "a") as log:
                log.write(json.dumps({"path": self.path, "headers": dict(self.headers)}) + "\n")
            try:
                with open(os.path.join(root, "routes.json")) as f:
                    routes = json.load(f)
            except FileNotFoundError:
                routes = {}
            route = routes.get(self.path)
            if route is None:
                self.send_response(404)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            time.sleep(route.get("delay", 0))
            body = b""
            if "file" in route:
                with open(os.path.join(root, route["file"]), "rb") as f:
                    body = f.read()
            elif "body" in route:
                body = route["body"].encode("utf-8")
            status = route.get("status", 200)
            self.send_response(status)
            if "location" in route:
                self.send_header("Location", route["location"])
            self.send_header("Content-Type", route.get("type", "application/octet-stream"))
            if route.get("length", True) and status != 204:
                self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if status != 204:
                try:
                    self.wfile.write(body)
                except (BrokenPipeError, ConnectionResetError):
                    pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
