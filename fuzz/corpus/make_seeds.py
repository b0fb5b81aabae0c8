#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into fuzz/corpus/<target>/.

Each seed is a small, well-formed example of the data its target parses, so that fuzzing
starts from the parsers' main paths and the normal build's replay tests run them. Only the
standard library is used; the output is the same on every run. Run it after changing a
seed: python3 fuzz/corpus/make_seeds.py
"""
import json
import pathlib
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent


def write(target, name, data):
    folder = HERE / target
    folder.mkdir(exist_ok=True)
    (folder / name).write_bytes(data.encode() if isinstance(data, str) else data)


# --- Pictures -------------------------------------------------------------------------------


def jpeg(app_segments=b""):
    """An 8x8 grey baseline JPEG: one-code Huffman tables, one block of DC 0 and EOB."""
    dqt = b"\xff\xdb\x00\x43\x00" + b"\x01" * 64
    sof = b"\xff\xc0\x00\x0b\x08\x00\x08\x00\x08\x01\x01\x11\x00"
    counts = b"\x01" + b"\x00" * 15
    dht = b"\xff\xc4\x00\x14\x00" + counts + b"\x00" + b"\xff\xc4\x00\x14\x10" + counts + b"\x00"
    sos = b"\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00"
    return b"\xff\xd8" + app_segments + dqt + sof + dht + sos + b"\x3f" + b"\xff\xd9"


def png(extra_chunks=b""):
    """A 1x1 red PNG."""
    header = png_chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0))
    image = png_chunk(b"IDAT", zlib.compress(b"\x00\xff\x00\x00"))
    return b"\x89PNG\r\n\x1a\n" + header + extra_chunks + image + png_chunk(b"IEND", b"")


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def bmp():
    """A 2x2 24-bit BMP, rows padded to four bytes."""
    rows = (b"\x00\x00\xff" + b"\x00\xff\x00" + b"\x00\x00") * 2
    info = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + 40 + len(rows), 0, 0, 54) + info + rows


class Bits:
    """Bits packed from the least significant end, as VP8L reads them."""
    def __init__(self):
        self.value, self.count = 0, 0

    def put(self, value, width):
        self.value |= value << self.count
        self.count += width

    def bytes(self):
        return self.value.to_bytes((self.count + 7) // 8, "little")


def webp(extra_chunks=b""):
    """A 1x1 lossless WebP: five one-symbol prefix codes, so the pixel takes no bits."""
    bits = Bits()
    bits.put(0x2F, 8)              # signature
    bits.put(0, 14); bits.put(0, 14)  # width - 1, height - 1
    bits.put(1, 1); bits.put(0, 3)    # alpha used, version 0
    bits.put(0, 1); bits.put(0, 1); bits.put(0, 1)  # no transform, no colour cache, no meta codes
    for symbol in (0x80, 0xFF, 0x20, 0xFF):  # green, red, blue, alpha
        bits.put(1, 1); bits.put(0, 1); bits.put(1, 1); bits.put(symbol, 8)
    bits.put(1, 1); bits.put(0, 1); bits.put(0, 1); bits.put(0, 1)  # distance: symbol 0
    vp8l = bits.bytes()
    if len(vp8l) % 2:
        vp8l_chunk = b"VP8L" + struct.pack("<I", len(vp8l)) + vp8l + b"\x00"
    else:
        vp8l_chunk = b"VP8L" + struct.pack("<I", len(vp8l)) + vp8l
    body = b"WEBP" + extra_chunks + vp8l_chunk
    return b"RIFF" + struct.pack("<I", len(body)) + body


def tiff(order, ifd0, exif_ifd=None, tail=b""):
    """A TIFF stream (`order` "<" or ">") with IFD0 and an optional Exif IFD; entries are
    (tag, type, values) with type 2 ASCII, 3 SHORT, 4 LONG. `tail` follows the IFDs, and
    the value "TAIL" stands for its offset."""
    sizes = {2: 1, 3: 2, 4: 4}

    def encode(kind, values):
        if kind == 2:
            return values.encode() + b"\x00", len(values) + 1
        code = {3: "H", 4: "I"}[kind]
        return struct.pack(order + code * len(values), *values), len(values)

    def layout(entries, start):
        count = len(entries)
        data_start = start + 2 + 12 * count + 4
        head, data = struct.pack(order + "H", count), b""
        for tag, kind, values in sorted(entries, key=lambda entry: entry[0]):
            raw, n = encode(kind, values)
            if len(raw) <= 4:
                field = raw.ljust(4, b"\x00")
            else:
                field = struct.pack(order + "I", data_start + len(data))
                data += raw + (b"\x00" if len(raw) % 2 else b"")
            head += struct.pack(order + "HHI", tag, kind, n) + field
        return head + struct.pack(order + "I", 0) + data

    def size_of(entries):
        return len(layout([(tag, kind, [0] if values == "TAIL" else values) for tag, kind, values in entries], 0))

    exif_offset = 8 + size_of(ifd0 + ([(0x8769, 4, [0])] if exif_ifd else []))
    tail_offset = exif_offset + (size_of(exif_ifd) if exif_ifd else 0)

    def resolved(entries):
        return [(tag, kind, [tail_offset] if values == "TAIL" else values) for tag, kind, values in entries]

    entries0 = resolved(ifd0) + ([(0x8769, 4, [exif_offset])] if exif_ifd else [])
    stream = (b"II*\x00" if order == "<" else b"MM\x00*") + struct.pack(order + "I", 8)
    stream += layout(entries0, 8)
    if exif_ifd:
        stream += layout(resolved(exif_ifd), exif_offset)
    return stream + tail


CAMERA_IFD0 = [(0x010F, 2, "Canon"), (0x0110, 2, "Canon EOS 5D"), (0x0112, 3, [6]),
               (0x0132, 2, "2023:05:01 12:34:56")]
CAMERA_EXIF = [(0x9003, 2, "2023:05:01 12:34:56"), (0x9291, 2, "250"), (0x9011, 2, "+02:00"),
               (0xA002, 4, [4000]), (0xA003, 4, [3000])]


def exif_app1(order="<"):
    body = b"Exif\x00\x00" + tiff(order, CAMERA_IFD0, CAMERA_EXIF)
    return b"\xff\xe1" + struct.pack(">H", len(body) + 2) + body


def box(kind, body):
    return struct.pack(">I", len(body) + 8) + kind + body


def full_box(kind, version, flags, body):
    return box(kind, bytes([version]) + flags.to_bytes(3, "big") + body)


class MsbBits:
    """Bits packed from the most significant end, with Exp-Golomb codes, as HEVC reads them."""
    def __init__(self):
        self.bits = []

    def put(self, value, width):
        self.bits += [(value >> (width - 1 - i)) & 1 for i in range(width)]

    def ue(self, value):
        code = value + 1
        width = code.bit_length()
        self.put(0, width - 1)
        self.put(code, width)

    def rbsp(self):
        self.bits.append(1)
        while len(self.bits) % 8:
            self.bits.append(0)
        raw = bytes(int("".join(map(str, self.bits[i:i + 8])), 2) for i in range(0, len(self.bits), 8))
        out, zeros = bytearray(), 0
        for byte in raw:  # emulation prevention
            if zeros >= 2 and byte <= 3:
                out.append(3)
                zeros = 0
            out.append(byte)
            zeros = zeros + 1 if byte == 0 else 0
        return bytes(out)


def hevc_sps(width, height):
    bits = MsbBits()
    bits.put(0, 4); bits.put(0, 3); bits.put(1, 1)       # vps id, max sub-layers - 1, nesting
    bits.put(0, 2); bits.put(0, 1); bits.put(1, 5)       # profile space, tier, Main
    bits.put(0x60000000, 32)                              # compatibility flags
    bits.put(0b1001, 4); bits.put(0, 43); bits.put(0, 1)  # source flags, constraints
    bits.put(90, 8)                                       # level 3
    bits.ue(0); bits.ue(1); bits.ue(width); bits.ue(height)  # sps id, 4:2:0, size
    bits.put(0, 1); bits.ue(0); bits.ue(0); bits.ue(4)    # no window, bit depths 8, poc bits
    return b"\x42\x01" + bits.rbsp()


def hvcc(sps):
    header = bytes([1, 0x01]) + b"\x60\x00\x00\x00" + b"\x90" + b"\x00" * 5 + bytes([90])
    header += b"\xf0\x00\xfc\xfd\xf8\xf8\x00\x00\x0f"
    return box(b"hvcC", header + b"\x01" + bytes([0x80 | 33]) + struct.pack(">HH", 1, len(sps)) + sps)


def heif(item_type, config, width, height, data=b"\x00" * 16):
    """One coded image item with its configuration and size, its data in an mdat."""
    hdlr = full_box(b"hdlr", 0, 0, b"\x00" * 4 + b"pict" + b"\x00" * 12 + b"\x00")
    pitm = full_box(b"pitm", 0, 0, struct.pack(">H", 1))
    infe = full_box(b"infe", 2, 0, struct.pack(">HH", 1, 0) + item_type + b"\x00")
    iinf = full_box(b"iinf", 0, 0, struct.pack(">H", 1) + infe)
    ispe = full_box(b"ispe", 0, 0, struct.pack(">II", width, height))
    ipco = box(b"ipco", config + ispe)
    ipma = full_box(b"ipma", 0, 0, struct.pack(">IHB", 1, 1, 2) + b"\x81\x02")
    iprp = box(b"iprp", ipco + ipma)
    ftyp = box(b"ftyp", b"heic" + b"\x00\x00\x00\x00" + b"mif1heic")

    def meta_with(offset):
        iloc = full_box(b"iloc", 0, 0, b"\x44\x00" + struct.pack(">HHHHII", 1, 1, 0, 1, offset, len(data)))
        return full_box(b"meta", 0, 0, hdlr + pitm + iloc + iinf + iprp)

    offset = len(ftyp) + len(meta_with(0)) + 8
    return ftyp + meta_with(offset) + box(b"mdat", data)


def av1c():
    return box(b"av1C", b"\x81\x08\x0c\x00")


# --- The targets ----------------------------------------------------------------------------


def exif_reader():
    target = "fuzz_exif_reader"
    write(target, "jpeg_app1_little_endian.jpg", jpeg(exif_app1("<")))
    write(target, "tiff_big_endian.tif", tiff(">", CAMERA_IFD0, CAMERA_EXIF))
    write(target, "png_exif_chunk.png", png(png_chunk(b"eXIf", tiff("<", CAMERA_IFD0, CAMERA_EXIF))))
    exif_chunk = tiff("<", CAMERA_IFD0)
    vp8x = b"VP8X" + struct.pack("<I", 10) + b"\x08\x00\x00\x00" + b"\x00\x00\x00" + b"\x00\x00\x00"
    exif = b"EXIF" + struct.pack("<I", len(exif_chunk)) + exif_chunk + (b"\x00" if len(exif_chunk) % 2 else b"")
    write(target, "webp_exif_chunk.webp", webp(vp8x + exif))
    write(target, "capture_time.txt", "2023:05:01 12:34:56")
    write(target, "file_name.txt", "IMG_0042.CR2")


def exif_original_date():
    target = "fuzz_exif_original_date"
    write(target, "jpeg_app1_big_endian.jpg", jpeg(exif_app1(">")))
    write(target, "tiff_little_endian.tif", tiff("<", CAMERA_IFD0, CAMERA_EXIF))
    write(target, "png_exif_chunk.png", png(png_chunk(b"eXIf", tiff(">", CAMERA_IFD0, CAMERA_EXIF))))
    write(target, "jpeg_without_exif.jpg", jpeg())


def heif_coded_size():
    target = "fuzz_heif_coded_size"
    write(target, "hevc_64x48.heic", heif(b"hvc1", hvcc(hevc_sps(64, 48)), 64, 48))
    write(target, "av1_no_sequence_header.avif", heif(b"av01", av1c(), 64, 48))
    write(target, "hevc_declared_small.heic", heif(b"hvc1", hvcc(hevc_sps(4096, 4096)), 16, 16))


def image_decoders():
    target = "fuzz_image_decoders"
    write(target, "0_jpeg.bin", b"\x00" + jpeg())
    write(target, "1_png.bin", b"\x01" + png())
    write(target, "2_webp.bin", b"\x02" + webp())
    write(target, "3_bmp.bin", b"\x03" + bmp())
    write(target, "4_by_content_jpeg.bin", b"\x04" + jpeg(exif_app1()))


def raw_preview():
    target = "fuzz_raw_preview"
    preview = jpeg()
    ifd0 = CAMERA_IFD0 + [(0x0201, 4, "TAIL"), (0x0202, 4, [len(preview)])]
    write(target, "tiff_with_jpeg_preview.cr2", tiff("<", ifd0, tail=preview))
    write(target, "jpeg_after_junk.raw", b"FUJIFILMCCD-RAW " + b"\x00" * 16 + preview)


def trash_manifest():
    target = "fuzz_trash_manifest"
    entries = [
        {"id": "20230501-123456-0001", "original_path": "/home/ann/Pictures/IMG 0001.jpg",
         "trashed_path": "/home/ann/.local/share/tovrin/Tovrin/trash/20230501-123456-0001.jpg",
         "trashed_at_unix": 1682944496, "kind": "tovrin"},
        {"id": "20230501-123457-0002", "original_path": "/media/ann/USB/DCIM/Grüße.png",
         "trashed_path": "/media/ann/USB/.Trash-1000/files/Grüße.png", "trashed_at_unix": 1682944497,
         "kind": "system", "bookmark": "0a1b2c3d"},
    ]
    write(target, "two_entries.json", json.dumps(entries, indent=2, ensure_ascii=False))
    write(target, "empty.json", "[]")
    write(target, "no_kind_null_bookmark.json",
          '[{"id":"a","original_path":"/a.jpg","trashed_path":"/t/a.jpg","trashed_at_unix":0,"bookmark":null}]')


def record_codec():
    target = "fuzz_record_codec"

    def text(value):
        raw = value.encode()
        return struct.pack("<i", len(raw)) + raw

    # Byte 0: the function (0 to 13 for functions 1 to 14) or record (14 on); byte 1: slack.
    write(target, "01_count_kept_photos.bin", b"\x00\x00")
    write(target, "03_extract_raw_preview_bytes.bin", b"\x02\x00" + text("/photos/IMG_0001.CR2"))
    write(target, "08_remove_trash_entries.bin", b"\x07\x00" + struct.pack("<i", 2) + text("a") + text("b"))
    write(target, "12_set_decision.bin", b"\x0b\x00" + struct.pack("<q", 42) + b"\x01" + text("delete"))
    write(target, "14_trash_photo_with_slack.bin", b"\x0d\x03" + text("/photos/a.jpg") + b"\x01" + b"\x00" * 3)
    write(target, "record_optional_text.bin", b"\x19\x00\x01" + text("Grüße"))
    write(target, "record_int64_list.bin", b"\x1a\x00" + struct.pack("<iqq", 2, -1, 7))
    write(target, "record_optional_double.bin", b"\x1c\x00\x01" + struct.pack("<d", 0.5))


def grouping_memo():
    target = "fuzz_grouping_memo"

    def groups(photo_count, *kept):
        """The photo count, then the groups as the index keeps them: (burst, members) each."""
        data = struct.pack("<H", photo_count) + struct.pack("<Q", len(kept))
        for burst, members in kept:
            data += struct.pack("<BQ", burst, len(members)) + struct.pack(f"<{len(members)}Q", *members)
        return data

    write(target, "no_groups.bin", groups(3))
    write(target, "two_groups_one_burst.bin", groups(7, (0, [0, 2, 5]), (1, [6, 1])))
    write(target, "member_past_the_photos.bin", groups(4, (0, [1, 4])))
    write(target, "photo_in_two_groups.bin", groups(5, (0, [0, 1]), (1, [1, 2])))
    write(target, "cut_short.bin", groups(6, (0, [0, 1, 2]))[:-3])


def trash_info():
    target = "fuzz_trash_info"
    when = struct.pack("<q", 1682944496)
    write(target, "plain_path.bin", when + b"/home/ann/Pictures/IMG_0001.jpg")
    write(target, "blanks_and_umlauts.bin", when + "/media/ann/USB/Ferien 2023/Grüße%20.jpg".encode())
    write(target, "invalid_utf8_and_newline.bin", when + b"/tmp/\xff\xfe\nname.jpg")


def settings_file():
    target = "fuzz_settings_file"
    settings = {"recent_libraries": ["/home/ann/Pictures", "/media/ann/USB"], "last_scan_roots": [],
                "blur_sensitivity": 0.5, "duplicate_sensitivity": 0.8, "include_subfolders": True,
                "keep_count_small": 1, "auto_empty_trash_days": 30, "appearance_mode": "dark",
                "language": "pt-BR", "scan_dates": "everything", "review_sort_ascending": False}
    write(target, "settings.json", json.dumps(settings, indent=2) + "\n")
    write(target, "nested_values.json",
          '{"a": [1, "two", null, 3.0], "b": {"c": {"d": []}}, "big": 18446744073709551615, "e": -0.0}')
    write(target, "empty_object.json", "{}")
    write(target, "not_an_object.json", "[1, 2, 3]")


def update_manifest():
    target = "fuzz_update_manifest"
    manifest = {"schemaVersion": 1, "id": "com.quorvelworks.tovrin", "productName": "Tovrin",
                "linux-x64": {"latest": "1.2.0-beta.1+build.7", "build": 12, "url": "https://example.com/t",
                              "notes": "Faster scans.", "mandatory": False, "rolloutPercentage": 50,
                              "fileSize": 123456, "sha256": "00ff"},
                "mac-arm64": None}
    write(target, "utf8_json.txt", "application/json; charset=utf-8\n" + json.dumps(manifest))
    write(target, "json_no_charset.txt", "application/json\n" + json.dumps(dict(manifest, productName="Tövrin"),
                                                                            ensure_ascii=False))
    latin1 = "text/plain; charset=\"ISO-8859-1\"\n" + json.dumps(dict(manifest, productName="Tövrin"),
                                                                  ensure_ascii=False)
    write(target, "latin1_charset.txt", latin1.encode("latin-1"))
    write(target, "wrong_type.txt", "application/json\n" + json.dumps(dict(manifest, **{"linux-x64": {"latest": 1}})))


def trash_drives():
    target = "fuzz_trash_drives"
    records = {"version": 1, "entries": [{"entryId": "e1", "root": "/media/ann/USB", "identity": "uuid:1234-ABCD"},
                                         {"entryId": "e2", "root": "/mnt/Ferien 2023", "identity": None}]}
    write(target, "two_records.json", json.dumps(records, separators=(",", ":")))
    write(target, "repeated_id.json",
          '{"version":1,"entries":[{"entryId":"e1","root":"/a"},{"entryId":"e1","root":"/b","identity":"uuid:9"}]}')
    write(target, "no_entries.json", '{"version":1,"entries":null}')


def photo_library():
    target = "fuzz_photo_library"
    library = {"authorization": "authorized", "declineDeletion": False, "assets": [
        {"id": "A1/L0/001", "created": 1700000000.5, "modified": 1700000100,
         "resources": [{"type": 1, "file": "originals/IMG_0001.JPG", "uti": "public.jpeg",
                        "filename": "IMG_0001.JPG", "size": 123456, "local": True},
                       {"type": 5, "file": "/abs/edit.jpg", "uti": "public.jpeg"}]},
        {"id": "A1/L0/002", "resources": [{"type": 9, "file": "other.mov"}]},
        {"id": "bad_id"}, {"id": "A1/L0/001"}]}
    write(target, "library.json", json.dumps(library, indent=1))
    write(target, "no_assets.json", '{"authorization": "notDetermined", "requestAccess": "denied"}')
    write(target, "odd_numbers.json",
          '{"assets":[{"id":"x","created":-1.5,"modified":"soon","resources":[{"type":1e10,"size":-3}]}]}')


def disk_outputs():
    target = "fuzz_disk_outputs"
    write(target, "df_pk.txt", "Filesystem     1024-blocks      Used Available Capacity Mounted on\n"
                                "/dev/nvme0n1p2   490617784 123456789 342123456      27% /\n")
    write(target, "df_p_blanks.txt", "Filesystem 512-blocks Used Available Capacity Mounted on\n"
                                      "//nas/photo share 1000 500 500 50% /mnt/Photo Share 2023\n")
    write(target, "df_empty_volume.txt", "Filesystem 1024-blocks Used Available Capacity Mounted on\n"
                                          "none 0 0 0 - /proc/x\n")
    write(target, "findmnt_uuid.txt", "1234-ABCD\n")


def main():
    for make in (exif_reader, exif_original_date, heif_coded_size, image_decoders, raw_preview, trash_manifest, record_codec,
                 grouping_memo, trash_info, settings_file, update_manifest, trash_drives, photo_library, disk_outputs):
        make()


if __name__ == "__main__":
    main()
