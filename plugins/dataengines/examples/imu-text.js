// Lines such as "$IMU,0.012,-0.998,0.031*5C": the three accelerations in g,
// then "*" and the XOR of every character between "$" and "*" in two hex
// digits. Use with the ScriptFrames engine.

// One frame a line (the default; shown here to be changed).
var framing = { end: "\n" };

function decode(line) {
    var star = line.lastIndexOf("*");
    if (line.charAt(0) !== "$" || star < 0)
        return undefined; // not a reading: shown as text
    var body = line.substring(1, star);
    if (body.indexOf("IMU,") !== 0)
        return undefined;
    var sum = 0;
    for (var i = 0; i < body.length; i++)
        sum ^= body.charCodeAt(i);
    if (sum !== parseInt(line.substr(star + 1, 2), 16))
        return null; // a bad frame: counted, no row
    var v = body.split(",");
    return { ax: Number(v[1]), ay: Number(v[2]), az: Number(v[3]) };
}
