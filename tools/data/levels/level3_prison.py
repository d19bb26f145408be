"""Level3's prison top and shaft, the stage of its cinematic: the rock on the walkway and the
scene's volume over it, the torture machine in its cage, the seven pipes down the shaft, the
final machine's picture at its bottom, the four doors of the side hall and the scene's paths.
level3.py appends OBJECTS to its own; ids 4701-4799."""

OBJECTS = []
