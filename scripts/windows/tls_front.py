#!/usr/bin/env python3
"""TLS on loopback for the Windows tests under Wine, whose Schannel cannot act as a TLS server.

Serves the certificates of tests/support/make-test-certificates.sh (in CERTDIR). A test opens a
plain server of its own, connects to the control port this prints ("READY <port>") and sends
"<certificate> <its port>\\n" (trusted, other-name or self-signed); the answer "<port>\\n" names a
TLS port showing that certificate, whose connections reach the test's server decrypted. A
handshake the client refuses reaches nothing. The TLS port closes with the control connection.
Loopback only; runs until killed.
  tls_front.py CERTDIR
"""
import os
import select
import socket
import ssl
import sys
import threading

CERTIFICATES = ("trusted", "other-name", "self-signed")
# A client that never finishes its handshake holds one thread no longer than this.
HANDSHAKE_SECONDS = 30
CHUNK = 64 * 1024


def relay(client, backend):
    """Copies both ways on one thread (an SSL connection is not for two at once) until either side
    ends, then closes both: the tests' servers answer one request per connection and close it, and
    a client that closes wants no more."""
    other = {client: backend, backend: client}
    try:
        while True:
            ready = [client] if client.pending() else select.select([client, backend], [], [])[0]
            for s in ready:
                data = s.recv(CHUNK)
                if not data:
                    return
                other[s].sendall(data)
    except OSError:  # ssl.SSLError included
        pass
    finally:
        client.close()
        backend.close()


def forward(raw, context, backend_port):
    try:
        raw.settimeout(HANDSHAKE_SECONDS)
        client = context.wrap_socket(raw, server_side=True)
        client.settimeout(None)
    except OSError:  # ssl.SSLError included
        raw.close()  # the client refused the certificate (or went away): nothing reaches the test
        return
    try:
        backend = socket.create_connection(("127.0.0.1", backend_port))
    except OSError:
        client.close()
        return
    relay(client, backend)


def serve(control, certdir):
    """One test's TLS port, for as long as its control connection stays open."""
    with control:
        request = b""
        while not request.endswith(b"\n"):
            data = control.recv(256)
            if not data:
                return
            request += data
        name, _, port = request.decode().strip().partition(" ")
        if name not in CERTIFICATES or not port.isdigit():
            control.sendall(b"ERROR\n")
            return
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(os.path.join(certdir, name + ".pem"), os.path.join(certdir, name + ".key"))
        listener = socket.create_server(("127.0.0.1", 0))
        control.sendall(f"{listener.getsockname()[1]}\n".encode())

        def accept():
            while True:
                try:
                    raw, _ = listener.accept()
                except OSError:
                    return  # closed below
                threading.Thread(target=forward, args=(raw, context, int(port)), daemon=True).start()

        threading.Thread(target=accept, daemon=True).start()
        try:
            while control.recv(256):
                pass
        except OSError:
            pass
        listener.shutdown(socket.SHUT_RDWR)  # wakes the accept above
        listener.close()


def main():
    certdir = sys.argv[1]
    server = socket.create_server(("127.0.0.1", 0))
    print(f"READY {server.getsockname()[1]}", flush=True)
    while True:
        control, _ = server.accept()
        threading.Thread(target=serve, args=(control, certdir), daemon=True).start()


if __name__ == "__main__":
    main()
