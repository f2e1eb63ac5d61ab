#!/usr/bin/python3
"""Lists the media tags of an uncompressed SWF file, one line each.

Written from the public description of the SWF format, independently of the
program's own readers, so that the tests can check what we write against a
second reading. Every tag is printed as its name and length; the bitmap and
sound tags also print their fields. With --dump-dir the JPEG data of
DefineBitsJPEG2/3 (and the inflated alpha plane of DefineBitsJPEG3), the data of each
DefineSound and the MP3 frames of a sound stream are saved for ffmpeg.
"""
import os
import struct
import sys
import zlib

TAG_NAMES = {
    0: "End", 1: "ShowFrame", 2: "DefineShape", 4: "PlaceObject", 5: "RemoveObject",
    6: "DefineBits", 8: "JPEGTables", 9: "SetBackgroundColor", 12: "DoAction",
    14: "DefineSound", 15: "StartSound", 18: "SoundStreamHead", 19: "SoundStreamBlock",
    20: "DefineBitsLossless", 21: "DefineBitsJPEG2", 22: "DefineShape2", 26: "PlaceObject2",
    28: "RemoveObject2", 32: "DefineShape3", 35: "DefineBitsJPEG3", 36: "DefineBitsLossless2",
    39: "DefineSprite", 45: "SoundStreamHead2",
}


class Bits:
    def __init__(self, data, pos=0):
        self.data, self.pos, self.bit = data, pos, 0

    def ub(self, n):
        v = 0
        for _ in range(n):
            byte = self.data[self.pos]
            v = (v << 1) | ((byte >> (7 - self.bit)) & 1)
            self.bit += 1
            if self.bit == 8:
                self.bit, self.pos = 0, self.pos + 1
        return v

    def align(self):
        if self.bit:
            self.bit, self.pos = 0, self.pos + 1


def u16(b, o):
    return struct.unpack_from("<H", b, o)[0]


def u32(b, o):
    return struct.unpack_from("<I", b, o)[0]


def describe_lossless(body):
    cid, fmt, w, h = struct.unpack_from("<HBHH", body, 0)
    if fmt == 3:
        colours = body[7] + 1
        packed = body[8:]
    else:
        colours = 0
        packed = body[7:]
    pixels = zlib.decompress(packed)
    return "id=%d format=%d width=%d height=%d colours=%d unpacked=%d" % (cid, fmt, w, h, colours, len(pixels))


def describe_sound(body):
    cid = u16(body, 0)
    flags = body[2]
    fmt, rate, size, stereo = flags >> 4, (flags >> 2) & 3, (flags >> 1) & 1, flags & 1
    samples = u32(body, 3)
    data = body[7:]
    text = "id=%d format=%d rate=%d size=%d type=%d samples=%d" % (cid, fmt, rate, size, stereo, samples)
    if fmt == 2:
        text += " seek=%d" % struct.unpack_from("<h", body, 7)[0]
        data = body[9:]
    return text + " data=%d" % len(data)


def describe_start_sound(body):
    cid = u16(body, 0)
    bits = Bits(body, 2)
    bits.ub(2)
    stop, nomultiple = bits.ub(1), bits.ub(1)
    env, loops, outp, inp = bits.ub(1), bits.ub(1), bits.ub(1), bits.ub(1)
    o = 3
    text = "id=%d stop=%d nomultiple=%d" % (cid, stop, nomultiple)
    if inp:
        text += " in=%d" % u32(body, o)
        o += 4
    if outp:
        text += " out=%d" % u32(body, o)
        o += 4
    if loops:
        text += " loops=%d" % u16(body, o)
        o += 2
    if env:
        count = body[o]
        o += 1
        points = []
        for _ in range(count):
            points.append("%d:%d:%d" % (u32(body, o), u16(body, o + 4), u16(body, o + 6)))
            o += 8
        text += " envelope=" + ",".join(points)
    if o != len(body):
        raise ValueError("StartSound body of %d bytes, fields end at %d" % (len(body), o))
    return text


def describe_stream_head(body):
    playback = body[0]
    fmt, rate, size, stereo = body[1] >> 4, (body[1] >> 2) & 3, (body[1] >> 1) & 1, body[1] & 1
    text = "playback=%d format=%d rate=%d size=%d type=%d samples=%d" % (playback, fmt, rate, size, stereo, u16(body, 2))
    if fmt == 2:
        if len(body) < 6:
            raise ValueError("MP3 stream head without LatencySeek")
        text += " latency=%d" % struct.unpack_from("<h", body, 4)[0]
    elif len(body) != 4:
        raise ValueError("stream head of %d bytes" % len(body))
    return text


def main():
    args = sys.argv[1:]
    dump_dir = None
    if args and args[0] == "--dump-dir":
        dump_dir, args = args[1], args[2:]
    data = open(args[0], "rb").read()
    if data[:3] != b"FWS":
        raise SystemExit("not an uncompressed SWF file")
    length = u32(data, 4)
    if length != len(data):
        raise SystemExit("header length %d, file %d bytes" % (length, len(data)))
    bits = Bits(data, 8)
    nbits = bits.ub(5)
    for _ in range(4):
        bits.ub(nbits)
    bits.align()
    pos = bits.pos
    print("header version=%d frames=%d" % (data[3], u16(data, pos + 2)))
    pos += 4
    stream_format = None
    mp3 = bytearray()
    while True:
        if pos + 2 > len(data):
            raise SystemExit("tags run past the end of the file")
        word = u16(data, pos)
        code, length = word >> 6, word & 63
        pos += 2
        if length == 63:
            length = u32(data, pos)
            pos += 4
        if pos + length > len(data):
            raise SystemExit("tag %d runs past the end of the file" % code)
        body = data[pos:pos + length]
        name = TAG_NAMES.get(code, "Tag%d" % code)
        line = "%s len=%d" % (name, length)
        if code in (20, 36):
            line += " " + describe_lossless(body)
        elif code in (6, 21, 35):
            cid = u16(body, 0)
            jpeg = body[2:]
            if code == 35:
                alpha_offset = u32(body, 2)
                jpeg = body[6:6 + alpha_offset]
                alpha = zlib.decompress(body[6 + alpha_offset:])
                line += " alpha=%d" % len(alpha)
            line += " id=%d jpeg=%d" % (cid, len(jpeg))
            if dump_dir:
                with open(os.path.join(dump_dir, "bitmap%d.jpg" % cid), "wb") as out:
                    out.write(jpeg)
                if code == 35:
                    with open(os.path.join(dump_dir, "bitmap%d.alpha" % cid), "wb") as out:
                        out.write(alpha)
        elif code == 14:
            line += " " + describe_sound(body)
            if dump_dir:
                with open(os.path.join(dump_dir, "sound%d.bin" % u16(body, 0)), "wb") as out:
                    out.write(body[9:] if body[2] >> 4 == 2 else body[7:])
        elif code == 15:
            line += " " + describe_start_sound(body)
        elif code in (18, 45):
            line += " " + describe_stream_head(body)
            stream_format = body[1] >> 4
        elif code == 19:
            if stream_format == 2:
                line += " samples=%d seek=%d" % (u16(body, 0), struct.unpack_from("<h", body, 2)[0])
                mp3 += body[4:]
            line += " data=%d" % (len(body) - (4 if stream_format == 2 else 0))
        print(line)
        pos += length
        if code == 0:
            break
    if pos != len(data):
        raise SystemExit("%d bytes after the End tag" % (len(data) - pos))
    if dump_dir and mp3:
        with open(os.path.join(dump_dir, "stream.mp3"), "wb") as out:
            out.write(mp3)


if __name__ == "__main__":
    main()
