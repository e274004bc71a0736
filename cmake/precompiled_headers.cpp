// Nothing of its own: the library exists to make a precompiled header that others share.
