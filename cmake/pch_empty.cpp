// Nothing: the target that builds a folder's precompiled header needs one file to compile.
