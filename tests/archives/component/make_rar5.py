"""Writes a small RAR 5 archive of stored files, from the documented layout:
the signature, a main header, one file header (with its data) per file and
the end header; every header carries the CRC-32 of its bytes."""
import sys
import zlib


def vint(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            return bytes(out)


def header(body):
    size = vint(len(body))
    return zlib.crc32(size + body).to_bytes(4, "little") + size + body


def file_header(name, data):
    name = name.encode("utf-8")
    body = (vint(2) + vint(0x02) + vint(len(data)) + vint(0x04) + vint(len(data)) + vint(0x20)
            + zlib.crc32(data).to_bytes(4, "little") + vint(0) + vint(0) + vint(len(name)) + name)
    return header(body) + data


def main(path, pairs):
    archive = b"Rar!\x1a\x07\x01\x00" + header(vint(1) + vint(0) + vint(0))
    for name, text in pairs:
        archive += file_header(name, text.encode("utf-8"))
    archive += header(vint(5) + vint(0) + vint(0))
    with open(path, "wb") as out:
        out.write(archive)


if __name__ == "__main__":
    main(sys.argv[1], [arg.split("=", 1) for arg in sys.argv[2:]])
