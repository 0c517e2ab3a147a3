# Checks a tree picture's JSON against its schema, then prints what it holds, one fact a line.
import json
import sys

import jsonschema

schema_path, document_path = sys.argv[1], sys.argv[2]
with open(schema_path, encoding="utf-8") as f:
    schema = json.load(f)
with open(document_path, encoding="utf-8") as f:
    document = json.load(f)
validator = jsonschema.validators.validator_for(schema)
validator.check_schema(schema)
errors = sorted(validator(schema).iter_errors(document), key=lambda e: list(e.path))
for error in errors:
    print("invalid at /" + "/".join(str(p) for p in error.path) + ": " + error.message,
          file=sys.stderr)
if errors:
    sys.exit(1)
print("proposition", document["proposition"])
print("formula", document["formula"])
print("shown_formula", document["shown_formula"])
print("size", document["width"], document["height"])
for node in document["nodes"]:
    box, centre = node["box"], node["label_centre"]
    print("node", node["index"], node["kind"], node.get("name", "-"),
          ",".join(str(c) for c in node["children"]) or "-",
          box["left"], box["top"], box["right"], box["bottom"], box["width"], box["height"],
          centre["x"], centre["y"],
          node["label"])
    if "value" in node:
        print("value", node["index"], "null" if node["value"] is None else node["value"])
