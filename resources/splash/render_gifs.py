#!/usr/bin/env python3
"""Renders the splash screens' animated images into this folder. Run by hand when a drawing changes;
it needs ImageMagick's convert, which the build does not. The results are committed."""
import math
import os
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# Drawn at twice the design size: the splash scales the images up to the screen.
S = 2


def circle(x, y, radius):
    return 'circle %d,%d %d,%d' % (S * x, S * y, S * x, S * (y - radius))


def qorin_animation_logo(work):
    # A ring drawn clockwise in twelve steps around a growing dot; the last frame holds the full logo.
    files = []
    for i in range(12):
        cmd = ['convert', '-size', '%dx%d' % (240 * S, 240 * S), 'xc:none', '-fill', 'none', '-stroke', 'white',
               '-strokewidth', str(14 * S)]
        if i < 11:
            points = [(S * (120 + 90 * math.cos(math.radians(-90 + a))), S * (120 + 90 * math.sin(math.radians(-90 + a))))
                      for a in range(0, (i + 1) * 30 + 1, 3)]
            # Short lines: an arc primitive would be closed with a chord.
            for (x0, y0), (x1, y1) in zip(points, points[1:]):
                cmd += ['-draw', 'line %.2f,%.2f %.2f,%.2f' % (x0, y0, x1, y1)]
        else:
            cmd += ['-draw', circle(120, 120, 90)]
        cmd += ['-stroke', 'none', '-fill', 'white', '-draw', circle(120, 120, 14 + i * 26 / 11)]
        if i == 11:
            cmd += ['-fill', '#FF70A0', '-draw', circle(120, 120, 16)]
        path = os.path.join(work, 'q_%02d.png' % i)
        subprocess.check_call(cmd + [path])
        files.append(path)
    subprocess.check_call(['convert', '-dispose', 'background', '-delay', '10'] + files[:-1] +
                          ['-delay', '60', files[-1], '-loop', '0', os.path.join(HERE, 'qorin_animation_logo.gif')])


def splash_veltrix_transparent(work):
    # Three rings that grow from a blue dot and fade into the edition's navy.
    files = []
    for i in range(10):
        cmd = ['convert', '-size', '%dx%d' % (300 * S, 300 * S), 'xc:none', '-fill', 'none', '-strokewidth', str(6 * S)]
        for k in range(3):
            radius = ((i * 12 + k * 40) % 120) + 14
            fade = (radius - 14) / 120.0
            colour = tuple(int(255 * (1 - fade) + v * fade) for v in (0x1C, 0x2F, 0x5E))
            cmd += ['-stroke', '#%02x%02x%02x' % colour, '-draw', circle(150, 150, radius)]
        cmd += ['-fill', '#426FE1', '-stroke', 'none', '-draw', circle(150, 150, 14)]
        path = os.path.join(work, 'v_%02d.png' % i)
        subprocess.check_call(cmd + [path])
        files.append(path)
    subprocess.check_call(['convert', '-dispose', 'background', '-delay', '8'] + files +
                          ['-loop', '0', os.path.join(HERE, 'splash-veltrix-transparent.gif')])


if __name__ == '__main__':
    with tempfile.TemporaryDirectory() as work:
        qorin_animation_logo(work)
        splash_veltrix_transparent(work)
