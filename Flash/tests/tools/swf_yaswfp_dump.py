#!/usr/bin/python3
"""Prints what Debian's yaswfp makes of a SWF file, one line a record.

The tests compare these lines with what they wrote. A tag yaswfp parses but
fails on, or one it does not know, is printed as FAILED and makes the exit
status 1. Edge records are printed with absolute end points (and control
points) in twips, so that a split edge reads as its pieces.
"""
import sys

try:
    from yaswfp import swfparser
except ImportError:
    print("python3-yaswfp is not installed")
    sys.exit(77)



class FreshBitConsumer(swfparser.BitConsumer):
    """yaswfp's bit reader, dropping its half-read byte once others read on.

    After the style arrays of a StyleChangeRecord with StateNewStyles (read
    byte-wise from the file), yaswfp reads NumFillBits and NumLineBits with
    the bit reader it used before the arrays, which still holds the rest of
    the byte the record's flags ended in; SWF aligns the arrays, so those
    bits are padding. Dropping them is what the format says.
    """

    def __init__(self, src):
        super().__init__(src)
        self._after = src.tell()

    def u_get(self, quant):
        if self._count and self.src.tell() != self._after:
            self._count = 0
        value = super().u_get(quant)
        self._after = self.src.tell()
        return value


swfparser.BitConsumer = FreshBitConsumer

PARSED = {"DefineShape", "DefineShape2", "DefineShape3", "PlaceObject2", "RemoveObject2",
          "SetBackgroundColor", "ShowFrame", "DoAction", "DefineBitsJPEG2", "DefineSprite"}


def signed(value, nbits):
    # yaswfp reads the signed fields of MATRIX and CXFORM as unsigned ones.
    if nbits and value >= 1 << (nbits - 1):
        return value - (1 << nbits)
    return value


def matrix_text(m):
    if m is None:
        return "none"
    if m.HasScale:
        scale = (signed(m.ScaleX, m.NScaleBits), signed(m.ScaleY, m.NScaleBits))
    else:
        scale = (65536, 65536)
    if m.HasRotate:
        rotate = (signed(m.RotateSkew0, m.NRotateBits), signed(m.RotateSkew1, m.NRotateBits))
    else:
        rotate = (0, 0)
    tx, ty = signed(m.TranslateX, m.NTranslateBits), signed(m.TranslateY, m.NTranslateBits)
    return "%d,%d,%d,%d,%d,%d" % (scale[0], rotate[0], rotate[1], scale[1], tx, ty)


def colour_text(c):
    return ",".join("%d" % v for v in (list(c) + [255])[:4])


def fill_text(f):
    kind = f.FillStyleType
    if kind == 0:
        return "solid %s" % colour_text(f.Color)
    if kind in (0x10, 0x12):
        grad = f.Gradient
        entries = " ".join("%d:%s" % (r.Ratio, colour_text(r.Color)) for r in grad.GradientRecords)
        return "gradient %d %s %s" % (kind, matrix_text(f.GradientMatrix), entries)
    if kind in (0x40, 0x41, 0x42, 0x43):
        return "bitmap %d %d %s" % (kind, f.BitmapId, matrix_text(f.BitmapMatrix))
    return "fill %d" % kind


def print_styles(fills, lines):
    for f in fills.FillStyles:
        print("  fill " + fill_text(f))
    for ls in lines.LineStyles:
        print("  line %d %s" % (ls.Width, colour_text(ls.Color)))


def print_shape(tag):
    print("%s id=%d" % (tag.name, tag.ShapeId))
    shapes = tag.Shapes
    print_styles(shapes.FillStyles, shapes.LineStyles)
    x = y = 0
    for r in shapes.ShapeRecords:
        if r.name == "StyleChangeRecord":
            parts = []
            if r.StateMoveTo:
                x, y = r.MoveDeltaX, r.MoveDeltaY
                parts.append("move %d,%d" % (x, y))
            if r.StateFillStyle0:
                parts.append("fill0 %d" % r.FillStyle0)
            if r.StateFillStyle1:
                parts.append("fill1 %d" % r.FillStyle1)
            if r.StateLineStyle:
                parts.append("line %d" % r.LineStyle)
            if r.StateNewStyles:
                parts.append("newstyles")
            print("  style " + " ".join(parts))
            if r.StateNewStyles:
                print_styles(r.FillStyles, r.LineStyles)
        elif r.name == "StraightEdgeRecord":
            x += getattr(r, "DeltaX", 0)
            y += getattr(r, "DeltaY", 0)
            print("  straight %d,%d" % (x, y))
        else:
            cx, cy = x + r.ControlDeltaX, y + r.ControlDeltaY
            x, y = cx + r.AnchorDeltaX, cy + r.AnchorDeltaY
            print("  curve %d,%d %d,%d" % (cx, cy, x, y))


def print_tag(tag):
    name = tag.name
    kind = type(tag).__name__
    if kind in ("FailingObject",) or (kind == "UnknownObject" and name in PARSED):
        print("FAILED %s" % name)
        return False
    if name.startswith("DefineShape"):
        print_shape(tag)
    elif name == "PlaceObject2":
        text = "PlaceObject2 depth=%d move=%d" % (tag.Depth, tag.PlaceFlagMove)
        if tag.PlaceFlagHasCharacter:
            text += " id=%d" % tag.CharacterId
        if tag.PlaceFlagHasMatrix:
            text += " matrix=" + matrix_text(tag.Matrix)
        if tag.PlaceFlagHasColorTransform:
            c = tag.ColorTransform
            n = c.NBits
            if c.HasMultTerms:
                terms = (c.RedMultTerm, c.GreenMultTerm, c.BlueMultTerm, c.AlphaMultTerm)
                text += " mult=" + ",".join("%d" % signed(t, n) for t in terms)
            if c.HasAddTerms:
                terms = (c.RedAddTerm, c.GreenAddTerm, c.BlueAddTerm, c.AlphaAddTerm)
                text += " add=" + ",".join("%d" % signed(t, n) for t in terms)
        if tag.PlaceFlagHasName:
            text += " name=%s" % tag.Name
        if tag.PlaceFlagHasClipDepth:
            text += " clip=%d" % tag.ClipDepth
        print(text)
    elif name == "RemoveObject2":
        print("RemoveObject2 depth=%d" % tag.Depth)
    elif name == "SetBackgroundColor":
        print("SetBackgroundColor %s" % colour_text(tag.BackgroundColor))
    elif name == "DefineBitsJPEG2":
        print("DefineBitsJPEG2 id=%d" % tag.CharacterID)
    else:
        print(name)
    return True


def main():
    parsed = swfparser.parsefile(sys.argv[1])
    h = parsed.header
    print("header %s version=%d length=%d frames=%d rate=%d" % (h.Signature, h.Version, h.FileLength, h.FrameCount,
                                                                h.FrameRate))
    ok = True
    for tag in parsed.tags:
        ok = print_tag(tag) and ok
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
