"""The art families: one module per family, each drawing its pictures at base resolution with
the common palette and handing them back enlarged. tools/data/gen_art.py decides which table
each picture belongs to."""
