"""Helpers of res/export: PNG and BMP files, colour tables, the layout of the pictures."""
