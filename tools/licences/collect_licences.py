#!/usr/bin/env python3
"""Usage: collect_licences.py assets/licences [unpacked ONNX Runtime npm package folder]

Writes the licence texts of the components libtovrin_bridge.so links, and Qt's, into
assets/licences/ from the installed Debian packages' copyright files (the upstream part of
each) and /usr/share/common-licenses. Run by hand after the packages change; the texts are
committed so that the build needs no Debian documentation."""
import pathlib
import re
import sys

DOC = pathlib.Path("/usr/share/doc")
COMMON = pathlib.Path("/usr/share/common-licenses")

# asset name -> (package whose copyright file describes it, licence name to take, or None for
# the licence of the "Files: *" stanza)
DEP5 = {
    "sqlite": ("libsqlite3-0", "public-domain"),
    "libjpeg_turbo": ("libjpeg62-turbo", None),
    "libpng": ("libpng16-16", None),
    "libtiff": ("libtiff6", None),
    "libheif": ("libheif1", None),
    "onetbb": ("libtbb12", None),
    "openblas": ("libopenblas0-pthread", None),
    "nlohmann_json": ("nlohmann-json3-dev", None),
    "icu": ("libicu72", None),
    "blake3": ("librust-blake3-dev", "Apache-2.0"),
    "qt": ("libqt6core6", "LGPL-3"),
    "qcoro": ("libqcoro6core0", None),
}


def libwebp():
    """libwebp's copyright file is free-form: its copyright line and its "License:" section."""
    text = (DOC / "libwebp7" / "copyright").read_text()
    holder = re.search(r"^\s*Copyright \(C\) (.*)$", text, re.M).group(1).strip()
    section = text.split("License:", 1)[1].split("The Debian packaging is:", 1)[0]
    lines = [line[4:] if line.startswith("    ") else line.strip() for line in section.split("\n")]
    return f"Copyright {holder}\n\n" + "\n".join(lines).strip() + "\n"


def stanzas(text):
    return [block for block in re.split(r"\n\s*\n", text) if block.strip()]


def field(block, name):
    match = re.search(r"^" + name + r":[ \t]*(.*(?:\n[ \t]+.*)*)", block, re.M)
    return match.group(1) if match else None


def body_lines(value):
    """A DEP-5 multi-line value without its first line: de-indented, " ." as a blank line."""
    lines = value.split("\n")[1:]
    out = []
    for line in lines:
        line = line[1:] if line.startswith(" ") else line.lstrip("\t")
        out.append("" if line.strip() == "." else line.rstrip())
    return "\n".join(out).strip("\n")


def common_licence(name, body):
    """The body, followed by the full text of the licence it points at in
    /usr/share/common-licenses (the whole of it when the body is only that pointer)."""
    match = re.search(r"/usr/share/common-licenses/([A-Za-z0-9.+-]+)", body)
    path = COMMON / (match.group(1).rstrip(".'`") if match else name)
    if not path.exists():
        return body
    full = path.read_text()
    if len(body) < 200:
        return full
    return body + "\n\n" + full


def from_dep5(package, wanted):
    text = (DOC / package / "copyright").read_text()
    blocks = stanzas(text)
    files = [b for b in blocks if b.startswith("Files:")]
    # the stanza of every file, else the first (the project's main files)
    files_all = next((b for b in files if re.match(r"^Files:\s*\*\s*$", b.split("\n")[0])), files[0])
    name = wanted or field(files_all, "License").split("\n")[0].strip()
    copyright_value = (field(files_all, "Copyright") or "").replace("\t", " ")
    holders = [line.strip() for line in copyright_value.split("\n") if line.strip()]
    # the licence's text: a stand-alone stanza "License: <name>" with a body, else the body
    # inside the "Files: *" stanza
    body = None
    for block in blocks:
        first = block.split("\n")[0]
        if first.startswith("License:") and first[len("License:"):].strip().lower() == name.lower() and "\n" in block:
            body = body_lines(field(block, "License"))
            break
    if body is None:
        body = body_lines(field(files_all, "License"))
    return holders, common_licence(name, body)


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for asset, (package, wanted) in DEP5.items():
        holders, body = from_dep5(package, wanted)
        holders = [h[len("Copyright "):] if h.startswith("Copyright ") else h for h in holders]
        notice = "".join(f"Copyright {holder}\n" for holder in holders)
        (out / f"{asset}.txt").write_text(notice + "\n" + body.strip() + "\n")
        print(asset, "|", holders[0])
    (out / "libwebp.txt").write_text(libwebp())
    # ONNX Runtime is no Debian package: its licence and third-party notices come with the
    # npm package that setup.sh unpacks (pass its folder as the second argument).
    if len(sys.argv) > 2:
        package = pathlib.Path(sys.argv[2])
        (out / "onnxruntime.txt").write_text((package / "LICENSE").read_text())
        (out / "onnxruntime_third_party.txt").write_text((package / "ThirdPartyNotices.txt").read_text())


if __name__ == "__main__":
    main()
