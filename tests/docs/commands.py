"""The commands README.md and docs/ give, run as a reader runs them after
./run alone: the program built as ./run builds it (tools/build-run.sh, into
$HIMANDO_BUILD/docs-build-run), each page's commands in a scratch folder of
its own where build-run/ is that build and `himando` the program in it.

Commands come from the pages' code blocks. A line starting with "$ " is a
command and the lines under it its output, compared with what the command
prints; in a block without "$ " every line that starts with a command is
one, and must succeed. The files a page shows ("`keys.txt`:" above a block,
or "$ cat keys.txt" and its output) are written into the folder first. A
command that cannot run here (it needs a display, a terminal, the network
or root, or is the suite itself) must match a row of ELSEWHERE naming the
test that runs it instead; one that matches neither list fails the test,
so that a new command in the docs is run, or said to be run elsewhere.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.environ["HIMANDO_SOURCE"]
BUILD = os.environ["HIMANDO_BUILD"]

# The words a command line starts with.
COMMAND = re.compile(r"^(\./run|\./test|himando|build-run/himando|build/\S+|cmake|sudo|tools/\S+|bench/\S+"
                     r"|python3|/usr/bin/python3|cat|ls|printf|man)(\s|$)")

# A command's synopsis, not a command: [OPTIONS] and names to fill in.
SYNOPSIS = re.compile(r"\[-|\b(SCRIPT|FILE|DIR)\b")

# Commands run here: the headless host, the install, and what a shell
# session around them uses.
RUN_HERE = [
    r"^(build-run/)?himando --replay (?!.*--(window|tty)\b)",
    r"^cmake --install build-run --prefix \S+$",
    r"^(cat|ls|printf|python3) ",
]

# Commands run elsewhere: (pattern, the file under the source tree that runs them).
ELSEWHERE = [
    (r"^\./test$", "test"),  # the suite itself
    (r"^\./run$", "tests/tools/run_sh.sh"),  # ./run's arguments; its build is this test's
    (r"^\./run --web( --port \d+)?$", "tests/web/server_test.py"),  # and ./test builds the page as ./run --web does
    (r"^\./run --package$", "tests/package/deb_build.sh"),  # the same CPack package, from the suite's build
    (r"^\./run --windows$", "tests/windows/run.sh"),  # the same cross build, from the suite's, tested under wine
    (r"^himando --write-config ", "tests/windows/settings.sh"),  # it writes the user's own settings file
    (r"^sudo apt (install|remove) ", "tests/package/deb_unpacked.sh"),  # the package unpacked and run, not installed
    (r"^tools/fuzz\.sh \w+ \d+$", "tests/fuzz/run.sh"),  # each fuzz target, for a fixed number of inputs
    (r"^himando --tty --record ", "tests/e2e/record_terminal.sh"),
    (r"^himando --replay \S+ --window", "tests/e2e/window_session.sh"),
    (r"^himando --replay \S+ --tty", "tests/e2e/playback_terminal.sh"),
]

# Commands that do not yet print what their page shows, and what they print
# instead. Each must still differ: once it prints what the page shows, it
# fails here until taken off this list.
DIFFERS_FOR_NOW = {}

TIMEOUT_S = 120  # a safety net: each of these commands takes well under a second


def code_blocks(text):
    """(line number, lines) of each code block: indented by four spaces
    after a blank line, or fenced by ```."""
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        if lines[i].startswith("```"):
            start = i + 1
            i += 1
            while i < len(lines) and not lines[i].startswith("```"):
                i += 1
            yield start + 1, lines[start:i]
        elif lines[i].startswith("    ") and (i == 0 or not lines[i - 1].strip()):
            start = i
            while i < len(lines) and (lines[i].startswith("    ") or not lines[i].strip()):
                i += 1
            block = [line[4:] for line in lines[start:i]]
            while block and not block[-1].strip():
                block.pop()
            yield start + 1, block
            continue
        i += 1


def read_page(path):
    """The page's commands, (line, command, expected output or None), and
    the files it shows, {name: content}."""
    text = open(path, encoding="utf-8").read()
    commands, files = [], {}
    lines = text.split("\n")
    for line_no, block in code_blocks(text):
        # "`keys.txt`:" above a block: the block, up to a blank line, is that file.
        above = lines[line_no - 3] if line_no >= 3 else ""
        shown = re.search(r"`([\w.-]+)`:$", above)
        if shown:
            end = block.index("") if "" in block else len(block)
            files[shown.group(1)] = "\n".join(block[:end]) + "\n"
            line_no, block = line_no + end + 1, block[end + 1:]
        if any(line.startswith("$ ") for line in block):
            for k, line in enumerate(block):
                if not line.startswith("$ "):
                    continue
                out = []
                for later in block[k + 1:]:
                    if later.startswith("$ "):
                        break
                    out.append(later)
                command = line[2:]
                cat = re.match(r"cat ([\w.-]+)$", command)
                if cat:
                    files[cat.group(1)] = "\n".join(out) + "\n"
                commands.append((line_no + k, command, out))
        else:
            for k, line in enumerate(block):
                if COMMAND.match(line) and not SYNOPSIS.search(line):
                    commands.append((line_no + k, line, None))
    return commands, files


def without_comment(command):
    return re.sub(r"\s+#.*$", "", command).strip()


def same_output(command, want, got):
    if command.startswith("ls"):  # columns on a terminal, one a line into a pipe
        return " ".join(want).split() == got.split()
    printed = got.rstrip("\n").split("\n") if got.strip() else []
    return [line.rstrip() for line in want] == [line.rstrip() for line in printed]


def shortened(output, lines=20):
    kept = output.rstrip("\n").split("\n")
    return "\n".join(kept[:lines] + ([f"... ({len(kept) - lines} lines more)"] if len(kept) > lines else []))


def main():
    build_run = os.path.join(BUILD, "docs-build-run")
    # The manual page goes first, so that the build has to make it again:
    # the install needs it, and a build of the program alone must bring it.
    stale = os.path.join(build_run, "generated", "himando.1")
    if os.path.exists(stale):
        os.remove(stale)
    built = subprocess.run([os.path.join(SOURCE, "tools", "build-run.sh"), "--quiet", build_run],
                           stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if built.returncode != 0:
        print(built.stdout)
        print("FAIL: tools/build-run.sh failed")
        return 1

    pages = ["README.md", "HACKING.md"] + sorted("docs/" + name for name in os.listdir(os.path.join(SOURCE, "docs"))
                                   if name.endswith(".md"))
    read = {page: read_page(os.path.join(SOURCE, page)) for page in pages}
    every_file = {}
    for page in pages:
        every_file.update(read[page][1])

    failures, ran = [], 0
    work = tempfile.mkdtemp(prefix="himando-docs-")
    try:
        for page in pages:
            commands, files = read[page]
            folder = os.path.join(work, page.replace("/", "_"))
            shutil.copytree(os.path.join(SOURCE, "docs"), os.path.join(folder, "docs"))
            os.makedirs(os.path.join(folder, "bin"))
            os.makedirs(os.path.join(folder, "home"))
            os.symlink(build_run, os.path.join(folder, "build-run"))
            os.symlink(os.path.join(build_run, "himando"), os.path.join(folder, "bin", "himando"))
            for name, content in {**every_file, **files}.items():  # the page's own first
                with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                    f.write(content)
            env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
            env["PATH"] = os.path.join(folder, "bin") + os.pathsep + env["PATH"]
            env["HOME"] = os.path.join(folder, "home")
            for line_no, command, want in commands:
                where = f"{page}:{line_no}: {command}"
                plain = without_comment(command)
                if not any(re.search(p, plain) for p in RUN_HERE):
                    runner = next((path for p, path in ELSEWHERE if re.search(p, plain)), None)
                    if runner is None:
                        failures.append(f"{where}: neither run here nor listed in ELSEWHERE")
                    elif not os.path.exists(os.path.join(SOURCE, runner)):
                        failures.append(f"{where}: run by {runner}, which is not there")
                    continue
                ran += 1
                try:
                    done = subprocess.run(["bash", "-c", command], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=TIMEOUT_S)
                except subprocess.TimeoutExpired:
                    failures.append(f"{where}: still running after {TIMEOUT_S} s")
                    continue
                got = done.stdout.decode("utf-8", "replace")
                if want is None and done.returncode != 0:
                    failures.append(f"{where}: exit status {done.returncode}:\n{shortened(got)}")
                elif want is not None and plain in DIFFERS_FOR_NOW:
                    if same_output(plain, want, got):
                        failures.append(f"{where}: prints what the page shows now: take it off DIFFERS_FOR_NOW")
                    else:
                        print(f"NOTE: {where}: prints {DIFFERS_FOR_NOW[plain]}")
                elif want is not None and not same_output(plain, want, got):
                    shown = "\n".join(want)
                    failures.append(f"{where}: the page shows\n{shown}\nbut it printed\n{shortened(got)}")
        # The install put the program and its pages under the prefix, and
        # the program runs from there.
        installed = os.path.join(work, "docs_building.md", "home", ".local")
        if os.path.isdir(installed):
            for name in ("bin/himando", "share/man/man1/himando.1", "share/doc/himando/replay.md"):
                if not os.path.isfile(os.path.join(installed, name)):
                    failures.append(f"docs/building.md: cmake --install put no {name} under the prefix")
            version = subprocess.run([os.path.join(installed, "bin", "himando"), "--version"],
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if version.returncode != 0 or not version.stdout.startswith("himando "):
                failures.append(f"the installed himando --version: {version.stdout}")
        else:
            failures.append("docs/building.md: no cmake --install with a prefix was run")
    finally:
        shutil.rmtree(work, ignore_errors=True)

    for failure in failures:
        print("FAIL:", failure)
    if ran == 0:
        print("FAIL: no command was run")
        return 1
    if not failures:
        print(f"PASS: {ran} commands run")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
