"""The tree's folders of code as cmake/layers.txt lists them, for the scripts."""
import os

LAYERS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cmake", "layers.txt")


class Layer:
    def __init__(self, folder, kind, target, qt, below):
        self.folder, self.kind, self.target, self.qt, self.below = folder, kind, target, qt, below

    @property
    def built(self):
        """Built by CMake here: a library or the program."""
        return self.kind in ("library", "program")


def read(path=LAYERS_FILE):
    """The folders bottom first; a malformed line raises ValueError naming it."""
    layers = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            fields = line.split()
            if not fields or fields[0].startswith("#"):
                continue
            if len(fields) < 4 or fields[1] not in ("library", "program", "none") or fields[3] not in ("qt", "noqt"):
                raise ValueError(f"{path}:{number}: a line needs a folder, library/program/none, a target and qt/noqt")
            layers.append(Layer(fields[0], fields[1], fields[2], fields[3] == "qt", fields[4:]))
    return layers
