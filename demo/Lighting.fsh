!!ARBfp1.0
# Per-pixel point lighting, fragment part: diffuse and a soft highlight from one light,
# fading with distance to nothing at the light's reach; one pass per light.
#   program.local[2]  light colour
#   texture[0]        surface colour
OPTION ARB_precision_hint_nicest;
PARAM colour = program.local[2];
# x: 1 / reach^2 (a reach of 1300), y: a little light on faces turned away, z: shininess, w: highlight
PARAM shade = { 5.9e-7, 0.08, 24.0, 0.35 };
PARAM one = { 1.0, 1.0, 1.0, 1.0 };
TEMP base, n, l, v, h, t, lit, c;

TEX base, fragment.texcoord[0], texture[0], 2D;

# Unit normal, light and view vectors; the squared light distance in t.y.
DP3 t.x, fragment.texcoord[2], fragment.texcoord[2];
RSQ t.x, t.x;
MUL n.xyz, fragment.texcoord[2], t.x;
DP3 t.y, fragment.texcoord[1], fragment.texcoord[1];
RSQ t.z, t.y;
MUL l.xyz, fragment.texcoord[1], t.z;
DP3 t.w, fragment.texcoord[3], fragment.texcoord[3];
RSQ t.w, t.w;
MUL v.xyz, fragment.texcoord[3], t.w;
ADD h.xyz, l, v;
DP3 t.w, h, h;
RSQ t.w, t.w;
MUL h.xyz, h, t.w;

# Falloff (1 - d^2 / reach^2)^2, 0 beyond the reach.
MAD_SAT t.y, -t.y, shade.x, one.x;
MUL t.y, t.y, t.y;

# lit.y = max(n.l, 0), lit.z = highlight (0 where the light is behind the face).
DP3 lit.x, n, l;
DP3 lit.y, n, h;
MOV lit.w, shade.z;
LIT lit, lit;

# (surface * (diffuse + a little) + highlight) * light colour * falloff
ADD lit.y, lit.y, shade.y;
MUL c.xyz, base, lit.y;
MAD c.xyz, lit.z, shade.w, c;
MUL c.xyz, c, colour;
MUL result.color.xyz, c, t.y;
MOV result.color.w, base.w;
END
