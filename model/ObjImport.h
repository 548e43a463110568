#pragma once

#include "text/TokenReader.h"

#include <cstddef>
#include <cstdint>

class Mesh;

// OBJ text import (Mesh::importObj) and its number helper.
//
// The importer reads "v" (x y z), "vn" (x y z, stored negated), "vt" (u v) and "f"
// lines; every other line is skipped. Faces become a triangle fan and equal corners share
// a vertex, vertices being numbered in order of first use. The batch holds Position (3
// floats), then Normal (3 floats) when the file has normals, then TexCoord 0 (2 floats)
// when it has texture coordinates.
//
// Numbers follow the tokenizer: a minus sign is a token of its own and a number is
// digits and full stops, so exponents are not understood ("1e5" reads as 1, then the word
// "e5").
//
// Decisions about untrusted text:
//  - A corner is read by what it holds, v, v/vt, v//vn or v/vt/vn, whatever data precedes
//    it; a corner without a texture coordinate or normal in a file that has them uses
//    number 0 for it.
//  - Numbers are 1-based into the lists read so far; negative numbers count back from the
//    end of those lists (-1 is the latest). A number that points outside them (0, too
//    large, or counting back past the start), a corner that is not a number, or a face of
//    fewer than three corners makes the whole import fail: the mesh is left as it was
//    rather than given a model with holes.
//  - Face lines of any length are read whole; numbers are taken from the file text itself
//    rather than from the tokenizer's 255-character line buffer.

// Reads a number with TokenReader::next: a "-" token negates the value of the token after
// it. Converted with atof; 0 when the text is exhausted.
float readSignedFloat(TokenReader& reader, char* token);

// Mesh::importObj on text in memory, handed to the importer at most `piece` bytes at a
// time (as a file is read a block at a time; small pieces are for tests). Lines in the
// common layouts (plain numbers, corners v, v/vt, v//vn or v/vt/vn, blanks between them)
// are read by fast paths that give what the rules above give; every other line, or every
// line when fastForms is false (for tests), is read by those rules.
bool importObjText(Mesh& mesh, const char* text, size_t length, bool fastForms, size_t piece = size_t(-1));
