.pragma library
// The frame editor works on a frame file's "ctx" as a plain object and
// changes it by copying, so members it has no control for (skips, bit
// fields, max_length) are kept as loaded.

function default_description() {
    return { sync: "AA 55", byte_order: "little", length: {},
             fields: [{ name: "ch0", type: "i16" }], checksum: { kind: "none" } }
}

// A copy of object with key set to value; without key when value is undefined.
function with_member(object, key, value) {
    var out = {}
    for (var k in object)
        if (k !== key)
            out[k] = object[k]
    if (value !== undefined)
        out[key] = value
    return out
}

function with_item(list, index, value) {
    var out = list.slice()
    out[index] = value
    return out
}

// A number as typed: "0.5", "-3", "1e-3" or a fraction "1/16384"; NaN if none.
function number(text) {
    var t = String(text).trim()
    var parts = t.split("/")
    if (t === "" || parts.length > 2)
        return NaN
    var v = Number(parts[0]) / (parts.length === 2 ? Number(parts[1]) : 1)
    return isFinite(v) ? v : NaN
}

function file_text(description) {
    return JSON.stringify({ type: "frame", vnumber: 100, ctx: description })
}
