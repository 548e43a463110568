!!ARBvp1.0
# Per-pixel point lighting, vertex part. The vectors to the light and to the camera are
# linear in the position, so the fragment program gets them exactly interpolated.
#   program.local[0]  camera position
#   program.local[1]  light position
# Out: texcoord[0] texture coordinates, texcoord[1] surface to light, texcoord[2] normal,
#      texcoord[3] surface to camera.
ATTRIB position = vertex.position;
PARAM mvp[4] = { state.matrix.mvp };
PARAM camera = program.local[0];
PARAM light = program.local[1];

DP4 result.position.x, mvp[0], position;
DP4 result.position.y, mvp[1], position;
DP4 result.position.z, mvp[2], position;
DP4 result.position.w, mvp[3], position;

MOV result.texcoord[0], vertex.texcoord[0];
SUB result.texcoord[1].xyz, light, position;
MOV result.texcoord[2].xyz, vertex.normal;
SUB result.texcoord[3].xyz, camera, position;
END
