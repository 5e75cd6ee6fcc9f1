"""inetd.py PORT READY_FILE TARGET...: serves a loopback port.

TARGET is a program, which gets each connection as its standard input and output, or `--unix PATH`, a
socket to which each connection is relayed.
"""

import contextlib
import socket
import subprocess
import sys
import threading


def run_program(client, argv):
    with client:
        program = subprocess.Popen(argv, stdin=client, stdout=client)
    program.wait()


def copy(source, sink):
    with contextlib.suppress(OSError):
        while data := source.recv(65536):
            sink.sendall(data)
    with contextlib.suppress(OSError):
        sink.shutdown(socket.SHUT_WR)


def relay(client, argv):
    with client, socket.socket(socket.AF_UNIX) as target:
        target.connect(argv[1])
        replies = threading.Thread(target=copy, args=(target, client))
        replies.start()
        copy(client, target)
        replies.join()


def main(port, ready_file, *target):
    listener = socket.create_server(("127.0.0.1", int(port)))
    with open(ready_file, "w") as file:
        print("listening", file=file)
    serve = relay if target[0] == "--unix" else run_program
    while True:
        threading.Thread(target=serve, args=(listener.accept()[0], target)).start()


if __name__ == "__main__":
    main(*sys.argv[1:])
