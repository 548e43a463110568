#!/usr/bin/env python3
"""Writes the OBJ fixtures of the model tests into this folder.

Each file exercises one way of writing corners or one kind of line the importer must
skip; the tests import them and compare with an independent OBJ parser. Numbers are
plain decimals (the importer does not read exponents). Run from anywhere:
    python3 tests/data/model/make_obj_fixtures.py
"""
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
rng = random.Random(4)


def num():
    return f"{rng.uniform(-50, 50):.{rng.choice([1, 3, 6])}f}"


def write(name, lines, newline="\n"):
    with open(os.path.join(HERE, name), "w", newline="") as f:
        f.write(newline.join(lines) + newline)


def grid(n, corner):
    """Quads over an (n+1) x (n+1) grid of vertices, corners formatted by `corner`."""
    faces = []
    for y in range(n):
        for x in range(n):
            a = y * (n + 1) + x + 1
            faces.append("f " + " ".join(corner(i) for i in (a, a + 1, a + n + 2, a + n + 1)))
    return faces


# Positions only: a cube of quads, comments and blank lines between.
cube = ["# cube, positions only", ""]
for p in [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)]:
    cube.append("v %d %d %d" % p)
cube += ["", "# six faces"]
for f in [(1, 4, 3, 2), (5, 6, 7, 8), (1, 2, 6, 5), (2, 3, 7, 6), (3, 4, 8, 7), (4, 1, 5, 8)]:
    cube.append("f %d %d %d %d" % f)
write("cube_v.obj", cube)

# v/vt: a textured grid of triangles.
n = 6
lines = ["# textured grid"]
lines += ["v %s %s %s" % (num(), num(), num()) for _ in range((n + 1) ** 2)]
lines += ["vt %.4f %.4f" % (rng.random(), rng.random()) for _ in range((n + 1) ** 2)]
for y in range(n):
    for x in range(n):
        a = y * (n + 1) + x + 1
        lines.append("f %d/%d %d/%d %d/%d" % (a, a, a + 1, a + 1, a + n + 2, a + n + 2))
        lines.append("f %d/%d %d/%d %d/%d" % (a, a, a + n + 2, a + n + 2, a + n + 1, a + n + 1))
write("grid_v_vt.obj", lines)

# v//vn: one normal per face (corners share positions but not normals).
lines = ["# faceted grid"]
lines += ["v %s %s %s" % (num(), num(), num()) for _ in range((n + 1) ** 2)]
lines += ["vn %s %s %s" % (num(), num(), num()) for _ in range(n * n)]
faces = []
for y in range(n):
    for x in range(n):
        a = y * (n + 1) + x + 1
        k = y * n + x + 1
        faces.append("f %d//%d %d//%d %d//%d %d//%d" % (a, k, a + 1, k, a + n + 2, k, a + n + 1, k))
write("grid_v_vn.obj", lines + faces)

# v/vt/vn with groups, objects, smoothing, materials and a material library.
n = 8
lines = ["# full corners", "mtllib grid.mtl", "o grid"]
lines += ["v %s %s %s" % (num(), num(), num()) for _ in range((n + 1) ** 2)]
lines += ["vt %.6f %.6f" % (rng.random(), rng.random()) for _ in range((n + 1) ** 2)]
lines += ["vn %s %s %s" % (num(), num(), num()) for _ in range((n + 1) ** 2)]
faces = grid(n, lambda i: "%d/%d/%d" % (i, i, i))
half = len(faces) // 2
lines += ["g left", "usemtl red", "s 1"] + faces[:half]
lines += ["g right", "usemtl blue", "s off"] + faces[half:]
write("grid_v_vt_vn.obj", lines)

# Polygons of 3 to 8 corners, fanned.
lines = ["# polygons"]
faces = []
count = 0
for corners in range(3, 9):
    for _ in range(3):
        lines += ["v %s %s %s" % (num(), num(), num()) for _ in range(corners)]
        faces.append("f " + " ".join(str(count + i + 1) for i in range(corners)))
        count += corners
write("polygons.obj", lines + faces)

# Negative (relative) numbers, faces right after the data they use, CR LF and tabs.
lines = ["# relative corners"]
for strip in range(5):
    lines += ["v\t%s %s %s" % (num(), num(), num()) for _ in range(4)]
    lines += ["vt %.3f %.3f" % (rng.random(), rng.random()) for _ in range(4)]
    lines.append("vn 0 0 1")
    lines.append("f -4/-4/-1 -3/-3/-1 -2/-2/-1 -1/-1/-1")
write("relative_crlf.obj", lines, "\r\n")

# A face line far longer than 255 characters: a 120-gon.
lines = ["# long face line"]
lines += ["v %s %s %s" % (num(), num(), num()) for _ in range(120)]
lines.append("f " + " ".join("%d" % (i + 1) for i in range(120)))
write("long_line.obj", lines)
