#!/usr/bin/python3
"""A mail server on 127.0.0.1 that keeps what it receives, read back with Python's own MIME parser.

mail_server.py FOLDER MODE
  MODE  plain: takes mail; login: asks for user "flotta", password "segreta";
        tls: TLS from the first byte with a certificate nobody trusts
Prints "ready PORT". Each message becomes FOLDER/N.json: the envelope and the parsed headers and text.
"""
import email
import email.policy
import email.utils
import json
import os
import socket
import ssl
import subprocess
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Keeper:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        raw = envelope.original_content
        message = email.message_from_bytes(raw, policy=email.policy.default)
        record = {
            "from": envelope.mail_from,
            "to": envelope.rcpt_tos,
            "subject": str(message["Subject"]),
            "date": str(email.utils.parsedate_to_datetime(message["Date"])) if message["Date"] else "",
            "messageId": str(message["Message-ID"] or ""),
            "contentType": message.get_content_type(),
            "charset": message.get_content_charset() or "",
            "transferEncoding": str(message["Content-Transfer-Encoding"] or ""),
            "mimeVersion": str(message["MIME-Version"] or ""),
            "text": message.get_content().replace("\r\n", "\n"),
            "longestLine": max(len(line) for line in raw.split(b"\r\n")),
            "defects": [str(d) for d in message.defects],
        }
        with open(os.path.join(self.folder, "%d.json" % self.count), "w", encoding="utf-8") as out:
            json.dump(record, out, ensure_ascii=False)
        return "250 OK"


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == b"flotta" and auth_data.password == b"segreta"
    return AuthResult(success=ok, handled=False)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    folder, mode = sys.argv[1], sys.argv[2]
    port = free_port()
    options = {}
    if mode == "login":
        options = dict(authenticator=authenticator, auth_require_tls=False)
    elif mode == "tls":
        key = os.path.join(folder, "server.key")
        cert = os.path.join(folder, "server.crt")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "7300", "-subj",
                        "/CN=127.0.0.1", "-keyout", key, "-out", cert], check=True, capture_output=True)
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(cert, key)
        options = dict(ssl_context=context)
    controller = Controller(Keeper(folder), hostname="127.0.0.1", port=port, ready_timeout=60, **options)
    controller.start()
    print("ready %d" % port, flush=True)
    try:
        while True:
            time.sleep(3600)
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
