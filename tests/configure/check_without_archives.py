#!/usr/bin/env python3
"""The build configures where Boost ships shared libraries alone, and takes ADOL-C's archive only where its code links.

Usage: check_without_archives.py CMAKE AR SOURCE CXX BOOST_DIR BOOST_INCLUDE_DIR KORVEL

A copy of the Boost that the build found is made in a scratch folder, its CMake package files and its shared
libraries but none of its archives nor their package files, and the project is configured against it (without its
tests) twice in one build folder, with two stand-in archives of ADOL-C: first one of position-independent code,
which the programs take, then one whose code refers to its data by absolute address, which a position-independent
program (as KORVEL is, where the compiler makes them so) cannot take, and any other program can. Each configure
must succeed, link korvel with Boost's shared libraries and the shared C++ runtime, and link ADOL-C from a copy of
the stand-in only where the programs can take it; the second also shows that a new archive is checked anew. Exit
status 77 (skipped) where Boost was not found through its own package files.
"""
import os
import shutil
import subprocess
import sys
import tempfile

# A stand-in archive's one member: an address taken in its code and a table of addresses in its data.
MEMBER = """int korvel_stand_in_value;
int* korvel_stand_in_address() { return &korvel_stand_in_value; }
const char* korvel_stand_in_names[] = {"stand", "in"};
"""


def is_position_independent(program):
    # An ELF program whose type is a shared object (3) is a position-independent executable.
    with open(program, "rb") as file:
        header = file.read(18)
    return header[:4] == b"\x7fELF" and int.from_bytes(header[16:18], "little") == 3


def mirror_boost(boost_dir, include_dir, root):
    """Copies Boost's package files and links its shared libraries under root, at the paths they have; returns the
    copy's folder of package files and its folder of libraries."""
    package_dir = os.path.dirname(boost_dir)
    library_dir = os.path.dirname(package_dir)
    for name in os.listdir(package_dir):
        if name.startswith(("Boost", "boost_")):
            source = os.path.join(package_dir, name)
            target = root + os.path.join(package_dir, name)
            if os.path.isdir(source):
                # A Boost built without archives has no package files for them either.
                shutil.copytree(source, target, ignore=shutil.ignore_patterns("*-variant-static.cmake"))
            else:
                os.makedirs(os.path.dirname(target), exist_ok=True)
                shutil.copy(source, target)
    for name in os.listdir(library_dir):
        if name.startswith("libboost_") and ".so" in name:
            os.symlink(os.path.join(library_dir, name), root + os.path.join(library_dir, name))
    os.makedirs(root + include_dir, exist_ok=True)
    os.symlink(os.path.join(include_dir, "boost"), root + os.path.join(include_dir, "boost"))
    return root + package_dir, root + library_dir


def stand_in_archive(ar, cxx, folder, name, flags):
    source = os.path.join(folder, name + ".cpp")
    member = os.path.join(folder, name + ".o")
    archive = os.path.join(folder, name, "libadolc.a")
    os.makedirs(os.path.dirname(archive))
    with open(source, "w") as file:
        file.write(MEMBER)
    subprocess.run([cxx, *flags, "-O2", "-c", source, "-o", member], check=True)
    subprocess.run([ar, "qc", archive, member], check=True)
    return archive


def main():
    cmake, ar, source, cxx, boost_dir, include_dir, korvel = sys.argv[1:8]
    if not boost_dir or not os.path.isfile(os.path.join(boost_dir, "BoostConfig.cmake")):
        print(f"Boost was not found through its package files ({boost_dir!r}): nothing to copy")
        return 77
    pie = is_position_independent(korvel)
    failures = []
    with tempfile.TemporaryDirectory(prefix="korvel-configure-") as scratch:
        packages, libraries = mirror_boost(boost_dir, include_dir, os.path.join(scratch, "boost"))
        # Each package of the copy named, so that no search finds the original's.
        version = os.path.basename(boost_dir).split("-", 1)[1]
        package_options = [f"-DBoost_DIR={packages}/Boost-{version}"] + [
            f"-Dboost_{part}_DIR={packages}/boost_{part}-{version}"
            for part in ("headers", "program_options", "system")]
        archives = [
            ("position-independent", stand_in_archive(ar, cxx, scratch, "pic", ["-fPIC"]), True),
            ("absolute addresses", stand_in_archive(ar, cxx, scratch, "absolute", ["-fno-pic", "-fno-pie"]), not pie),
        ]
        build = os.path.join(scratch, "build")
        for what, archive, taken in archives:
            run = subprocess.run(
                [cmake, "-S", source, "-B", build, "-G", "Unix Makefiles", f"-DCMAKE_CXX_COMPILER={cxx}",
                 "-DCMAKE_BUILD_TYPE=Release", "-DKORVEL_BUILD_TESTS=OFF", *package_options,
                 f"-DKORVEL_ADOLC_ARCHIVE={archive}"],
                stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=600)
            output = run.stdout + run.stderr
            if run.returncode != 0:
                failures.append(f"with the {what} archive the configure ended with exit status {run.returncode}")
                print(output)
                continue
            with open(os.path.join(build, "CMakeFiles", "korvel.dir", "link.txt")) as file:
                link = file.read()
            checks = [
                ("says Boost is linked from its shared libraries",
                 "linked from its shared libraries" in output),
                ("links the copy's shared libboost_program_options",
                 os.path.join(libraries, "libboost_program_options.so") in link),
                ("links no Boost archive", "libboost_program_options.a" not in link),
                ("links the shared C++ runtime", "-static-libstdc++" not in link),
                ("takes the ADOL-C archive" if taken else "refuses the ADOL-C archive",
                 ("libadolc-korvel.a" in link) == taken and
                 ("a position-independent program cannot take" in output) != taken),
            ]
            for name, held in checks:
                if not held:
                    failures.append(f"with the {what} archive the configure no longer {name}")
            if any(not held for _, held in checks):
                print(output)
                print("korvel's link line:", link)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
