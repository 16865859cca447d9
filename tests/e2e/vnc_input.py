#!/usr/bin/python3
"""Pointer and keys for a headless Wayland session, through wayvnc's virtual pointer and keyboard.

usage: vnc_input.py SOCKET CMD...   CMD: move X Y | click X Y | rclick X Y | dclick X Y | key KEYSYM_HEX
                                          | drag X1 Y1 X2 Y2 STEPS | sleep SECONDS
A headless seat has no input devices; wayvnc adds them, and unlike swaymsg's cursor commands its
pointer moves while a button is held, as a real drag does. Speaks just enough RFB 3.8 for that.
"""
import socket
import struct
import sys
import time


def recv(sock, n):
    data = b""
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise EOFError("wayvnc closed the connection")
        data += chunk
    return data


def connect(path):
    sock = socket.socket(socket.AF_UNIX)
    sock.connect(path)
    recv(sock, 12)  # the server's version
    sock.sendall(b"RFB 003.008\n")
    types = recv(sock, recv(sock, 1)[0])
    if 1 not in types:
        sys.exit("wayvnc asks for authentication")
    sock.sendall(b"\x01")  # no authentication
    if struct.unpack(">I", recv(sock, 4))[0] != 0:
        sys.exit("wayvnc refused the connection")
    sock.sendall(b"\x01")  # shared
    recv(sock, 4 + 16)  # size and pixel format
    recv(sock, struct.unpack(">I", recv(sock, 4))[0])  # desktop name
    return sock


def main():
    sock = connect(sys.argv[1])
    args = sys.argv[2:]

    def pointer(x, y, buttons):
        sock.sendall(struct.pack(">BBHH", 5, buttons, x, y))
        time.sleep(0.03)

    def ints(n):
        values = [int(v) for v in args[:n]]
        del args[:n]
        return values

    while args:
        cmd = args.pop(0)
        if cmd == "move":
            x, y = ints(2)
            pointer(x, y, 0)
        elif cmd in ("click", "rclick"):
            x, y = ints(2)
            pointer(x, y, 0)
            pointer(x, y, 1 if cmd == "click" else 4)
            time.sleep(0.05)
            pointer(x, y, 0)
        elif cmd == "dclick":
            x, y = ints(2)
            pointer(x, y, 0)
            for _ in range(2):
                pointer(x, y, 1)
                pointer(x, y, 0)
        elif cmd == "drag":
            x1, y1, x2, y2, steps = ints(5)
            pointer(x1, y1, 0)
            pointer(x1, y1, 1)
            time.sleep(0.2)
            for k in range(1, steps + 1):
                pointer(x1 + (x2 - x1) * k // steps, y1 + (y2 - y1) * k // steps, 1)
                time.sleep(0.02)
            time.sleep(0.2)
            pointer(x2, y2, 0)
        elif cmd == "key":
            keysym = int(args.pop(0), 16)
            sock.sendall(struct.pack(">BBxxI", 4, 1, keysym))
            time.sleep(0.03)
            sock.sendall(struct.pack(">BBxxI", 4, 0, keysym))
        elif cmd == "sleep":
            time.sleep(float(args.pop(0)))
        else:
            sys.exit("unknown command " + cmd)
    time.sleep(0.1)
    sock.close()


main()
