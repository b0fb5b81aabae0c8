#!/usr/bin/env python3
"""Writes a stand-in embedding network as ONNX bytes, for builds on machines
that lack the trained network file.

The stand-in has the trained network's architecture (MobileNetV2 at 224 x 224,
batch normalisation folded into the convolutions) and its interface: input
"input" float [batch_size, 3, 224, 224]; outputs "output" [batch_size, 1000]
and "472" [batch_size, 1280], the pooled features. Its weights are fixed
pseudo-random numbers, so its embeddings carry no learned notion of what a
photo shows: similar-shot grouping works, but poorly.

Only the standard library is used: the protobuf wire format is written by hand.

Usage: embedded_model_standin.py OUTPUT.onnx
"""

import array
import os
import random
import struct
import sys

SEED = 20240501

# (expansion, output channels, repeats, first stride) of the inverted residual blocks.
BLOCKS = [(1, 16, 1, 1), (6, 24, 2, 2), (6, 32, 3, 2), (6, 64, 4, 2),
          (6, 96, 3, 1), (6, 160, 3, 2), (6, 320, 1, 1)]

# --- protobuf wire format --------------------------------------------------


def varint(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def field_varint(number, value):
    return varint(number << 3) + varint(value)


def field_bytes(number, payload):
    if isinstance(payload, str):
        payload = payload.encode()
    return varint((number << 3) | 2) + varint(len(payload)) + payload


def field_float(number, value):
    return varint((number << 3) | 5) + struct.pack("<f", value)


# --- ONNX messages (field numbers of onnx.proto) ---------------------------

FLOAT = 1  # TensorProto.DataType and AttributeProto.FLOAT share the value 1
ATTR_INT, ATTR_INTS = 2, 7


def tensor(name, dims, values):
    body = b"".join(field_varint(1, d) for d in dims)
    body += field_varint(2, FLOAT) + field_bytes(8, name)
    body += field_bytes(9, array.array("f", values).tobytes())
    return body


def attribute_int(name, value):
    return field_bytes(1, name) + field_varint(3, value) + field_varint(20, ATTR_INT)


def attribute_ints(name, values):
    body = field_bytes(1, name) + b"".join(field_varint(8, v) for v in values)
    return body + field_varint(20, ATTR_INTS)


def attribute_float(name, value):
    return field_bytes(1, name) + field_float(2, value) + field_varint(20, FLOAT)


def node(op_type, inputs, outputs, name, attributes=()):
    body = b"".join(field_bytes(1, i) for i in inputs)
    body += b"".join(field_bytes(2, o) for o in outputs)
    body += field_bytes(3, name) + field_bytes(4, op_type)
    body += b"".join(field_bytes(5, a) for a in attributes)
    return body


def value_info(name, dims):
    shape = b""
    for d in dims:
        dim = field_bytes(2, d) if isinstance(d, str) else field_varint(1, d)
        shape += field_bytes(1, dim)
    tensor_type = field_varint(1, FLOAT) + field_bytes(2, shape)
    return field_bytes(1, name) + field_bytes(2, field_bytes(1, tensor_type))


# --- the network -----------------------------------------------------------


class Builder:
    def __init__(self):
        self.rng = random.Random(SEED)
        self.nodes = []
        self.initializers = []
        self.count = 0

    def weights(self, name, dims, scale):
        n = 1
        for d in dims:
            n *= d
        uniform = self.rng.random
        values = [(2.0 * uniform() - 1.0) * scale for _ in range(n)]
        self.initializers.append(tensor(name, dims, values))
        return name

    def conv(self, x, c_in, c_out, kernel, stride, groups, activation):
        self.count += 1
        name = "conv%d" % self.count
        fan_in = (c_in // groups) * kernel * kernel
        # Uniform weights with the variance that keeps activations in range
        # (He for the clipped layers, Glorot-like for the linear projections).
        scale = (6.0 / fan_in) ** 0.5 if activation else (3.0 / fan_in) ** 0.5
        w = self.weights(name + ".weight", [c_out, c_in // groups, kernel, kernel], scale)
        b = self.weights(name + ".bias", [c_out], 0.05)
        pad = kernel // 2
        y = name + ".out"
        self.nodes.append(node("Conv", [x, w, b], [y], name, [
            attribute_ints("dilations", [1, 1]), attribute_int("group", groups),
            attribute_ints("kernel_shape", [kernel, kernel]),
            attribute_ints("pads", [pad, pad, pad, pad]), attribute_ints("strides", [stride, stride])]))
        if not activation:
            return y
        z = name + ".relu6"
        self.nodes.append(node("Clip", [y, "clip_min", "clip_max"], [z], name + ".clip"))
        return z

    def add(self, a, b):
        self.count += 1
        y = "add%d" % self.count
        self.nodes.append(node("Add", [a, b], [y], y))
        return y


def build_model():
    g = Builder()
    g.initializers.append(tensor("clip_min", [], [0.0]))
    g.initializers.append(tensor("clip_max", [], [6.0]))
    x = g.conv("input", 3, 32, 3, 2, 1, True)
    channels = 32
    for expansion, c_out, repeats, first_stride in BLOCKS:
        for r in range(repeats):
            stride = first_stride if r == 0 else 1
            hidden = channels * expansion
            y = x
            if expansion != 1:
                y = g.conv(y, channels, hidden, 1, 1, 1, True)
            y = g.conv(y, hidden, hidden, 3, stride, hidden, True)
            y = g.conv(y, hidden, c_out, 1, 1, 1, False)
            if stride == 1 and channels == c_out:
                y = g.add(x, y)
            x = y
            channels = c_out
    x = g.conv(x, channels, 1280, 1, 1, 1, True)
    g.nodes.append(node("GlobalAveragePool", [x], ["pooled"], "pool"))
    g.nodes.append(node("Flatten", ["pooled"], ["472"], "flatten", [attribute_int("axis", 1)]))
    w = g.weights("classifier.weight", [1000, 1280], (3.0 / 1280) ** 0.5)
    b = g.weights("classifier.bias", [1000], 0.05)
    g.nodes.append(node("Gemm", ["472", w, b], ["output"], "classifier", [
        attribute_float("alpha", 1.0), attribute_float("beta", 1.0), attribute_int("transB", 1)]))

    graph = b"".join(field_bytes(1, n) for n in g.nodes)
    graph += field_bytes(2, "mobilenetv2_standin")
    graph += b"".join(field_bytes(5, t) for t in g.initializers)
    graph += field_bytes(11, value_info("input", ["batch_size", 3, 224, 224]))
    graph += field_bytes(12, value_info("output", ["batch_size", 1000]))
    graph += field_bytes(12, value_info("472", ["batch_size", 1280]))
    model = field_varint(1, 7)  # IR version 7
    model += field_bytes(2, "tovrin-standin")
    model += field_bytes(7, graph)
    model += field_bytes(8, field_bytes(1, "") + field_varint(2, 12))  # opset 12
    return model


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: embedded_model_standin.py OUTPUT.onnx")
    data = build_model()
    partial = sys.argv[1] + ".partial"
    with open(partial, "wb") as f:
        f.write(data)
    os.replace(partial, sys.argv[1])


if __name__ == "__main__":
    main()
