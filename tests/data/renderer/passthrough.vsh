!!ARBvp1.0
# mixed line ends, a tab	and a high byte é stay as they are
MOV result.position, vertex.position;
MOV result.color, vertex.color;
END