"""The pages' links hold: every relative link in README.md, HACKING.md and
docs/ names a file that is there and, after "#", a heading of that page
(as GitHub makes anchors of headings); every page of docs/ is linked from
the README; and the README stays a front door, at most 200 lines."""
import os
import re
import sys

SOURCE = os.environ["HIMANDO_SOURCE"]
README_LINES = 200


def anchors(path):
    """GitHub's anchors of a page's headings: small letters, spaces as
    hyphens, other signs dropped; a repeated heading gets -1, -2..."""
    seen = {}
    out = set()
    for heading in re.findall(r"^#{1,6} +(.*?) *#*$", open(path, encoding="utf-8").read(), re.M):
        anchor = re.sub(r"[^\w\- ]", "", heading.strip().lower()).replace(" ", "-")
        count = seen.get(anchor, 0)
        seen[anchor] = count + 1
        out.add(anchor if count == 0 else f"{anchor}-{count}")
    return out


def main():
    pages = ["README.md", "HACKING.md"] + sorted(os.path.join("docs", name)
                                                 for name in os.listdir(os.path.join(SOURCE, "docs"))
                                                 if name.endswith(".md"))
    failures = []
    for page in pages:
        text = open(os.path.join(SOURCE, page), encoding="utf-8").read()
        # Code (indented four spaces, or between backticks) holds no links.
        prose = re.sub(r"`[^`\n]*`", "", re.sub(r"^    .*$", "", text, flags=re.M))
        for m in re.finditer(r"\]\(([^)\s]+)\)", prose):
            target = m.group(1)
            if re.match(r"[a-z]+:", target):
                continue
            path, _, anchor = target.partition("#")
            full = os.path.normpath(os.path.join(SOURCE, os.path.dirname(page), path)) if path else \
                os.path.join(SOURCE, page)
            line = text.count("\n", 0, text.find(m.group(0))) + 1
            if not os.path.exists(full):
                failures.append(f"{page}:{line}: {target}: no such file")
            elif anchor and full.endswith(".md") and anchor not in anchors(full):
                failures.append(f"{page}:{line}: {target}: no heading makes #{anchor}")

    readme = open(os.path.join(SOURCE, "README.md"), encoding="utf-8").read()
    for page in pages[2:]:
        if f"]({page})" not in readme:
            failures.append(f"README.md does not link {page}")
    lines = readme.count("\n")
    if lines > README_LINES:
        failures.append(f"README.md has {lines} lines; past {README_LINES} the rest belongs in docs/")

    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(f"PASS: the links of {len(pages)} pages")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
